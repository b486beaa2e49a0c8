// The program's entry point: no arguments are read.
#include "driver/conversion.h"
#include "modfile/input_files.h"
#include "platform/console.h"

#include <cstdlib>

int main() {
  morvane::initConsole();
  morvane::Console console(morvane::Console::Mode::Live);
  morvane::ModuleSet records;
  const int status = morvane::runConversion(morvane::InputFiles("."),
                                            "reserved", records, console);
  console.flush();
  // Every file is written and closed and the console flushed. The records
  // go back to the system with the process whole: freeing them record by
  // record takes a tenth of a second on the largest modifications.
  std::_Exit(status);
}
