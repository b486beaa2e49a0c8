// The program's entry point: no arguments are read.
#include "driver/conversion.h"
#include "modfile/input_files.h"
#include "modfile/messages.h"
#include "platform/console.h"

#include <cstdlib>
#include <new>

int main() {
  morvane::initConsole();
  morvane::Console console(morvane::Console::Mode::Live);
  morvane::ModuleSet records;
  int status = 1;
  try {
    status = morvane::runConversion(morvane::InputFiles("."), "reserved",
                                    records, console);
  } catch (const std::bad_alloc&) {
    // Every module file is written through a temporary file, so the ones
    // not yet replaced are as they were; the message needs no memory.
    console.err(morvane::kOutOfMemory);
    console.err("\n");
  }
  console.flush();
  // A console that could not show everything (a full device, a closed
  // pipe) fails the run, after every module file was written.
  if (console.writeFailed()) {
    status = 1;
  }
  // Every file is written and closed and the console flushed. The records
  // go back to the system with the process whole: freeing them record by
  // record takes a tenth of a second on the largest modifications.
  std::_Exit(status);
}
