// The program's entry point: the command line, then the run it asks for.
#include "driver/command_line.h"
#include "driver/conversion.h"
#include "modfile/input_files.h"
#include "modfile/messages.h"
#include "modfile/phase.h"
#include "platform/allocator.h"
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>

namespace {

constexpr int kExitUsage = 2;

// A run that ends here, before a conversion or after one broke off: its texts
// are shown, then the key wait that a conversion gives at its end.
int endBeforeConverting(int status, morvane::Console& console) {
  console.waitForKey();
  return status;
}

int run(const morvane::CommandLine& commandLine, morvane::Console& console,
        morvane::ModuleSet& records) {
  using morvane::CommandLine;
  switch (commandLine.action) {
  case CommandLine::Action::ShowHelp:
    morvane::printHelp(console);
    return endBeforeConverting(0, console);
  case CommandLine::Action::ShowVersion:
    morvane::printVersion(console);
    return endBeforeConverting(0, console);
  case CommandLine::Action::Fail:
    morvane::printCommandLineFault(console, commandLine);
    return endBeforeConverting(kExitUsage, console);
  case CommandLine::Action::Convert:
    break;
  }
  const morvane::FolderAccess access =
      morvane::folderAccess(commandLine.folder);
  if (access != morvane::FolderAccess::Open) {
    console.err(access == morvane::FolderAccess::Missing
                    ? morvane::kFolderNotFound
                    : morvane::kFolderNotOpened);
    console.errName(commandLine.folderName);
    console.err("\n");
    return endBeforeConverting(1, console);
  }
  morvane::RunOptions options;
  options.names = commandLine.names;
  options.allFiles = commandLine.allFiles;
  options.threads =
      commandLine.jobs != 0 ? commandLine.jobs : morvane::defaultThreadCount();
  return morvane::runConversion(morvane::InputFiles(commandLine.folder),
                                commandLine.folder / "reserved", options,
                                records, console);
}

} // namespace

int main(int argc, char** argv) {
  morvane::initConsole();
  morvane::shareAllocatorPools();
  morvane::Console console(morvane::Console::Mode::Live);
  morvane::ModuleSet records;
  int status = 1;
  try {
    const morvane::CommandArguments arguments(argc, argv);
    const morvane::CommandLine commandLine =
        morvane::parseCommandLine(arguments.texts(), arguments.paths());
    if (!morvane::waitsForKeys(commandLine, morvane::consoleProcessCount())) {
      console.turnOffKeyWaits();
    }
    status = run(commandLine, console, records);
  } catch (const std::bad_alloc&) {
    // Every module file is written through a temporary file, so the ones
    // not yet replaced are as they were; the message needs no memory.
    console.err(morvane::kOutOfMemory);
    console.err("\n");
    status = endBeforeConverting(1, console);
  } catch (const std::exception&) {
    // Likewise: the files written so far stay as they were written.
    console.err(morvane::kInternalError);
    console.err("\n");
    status = endBeforeConverting(1, console);
  }
  console.flush();
  // A console that could not show everything (a full device, a closed
  // pipe) fails a run that would have succeeded, after every module file
  // was written; a usage fault keeps its own status.
  if (console.writeFailed() && status == 0) {
    status = 1;
  }
  // Every file is written and closed and the console flushed. The records
  // go back to the system with the process whole: freeing them record by
  // record takes a tenth of a second on the largest modifications.
  std::_Exit(status);
}
