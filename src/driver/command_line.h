// The command line: `morvane [options] [FOLDER]`, read by one table of
// options; covered by tests/driver/command_line_test.cpp.
#ifndef DRIVER_COMMAND_LINE_H_
#define DRIVER_COMMAND_LINE_H_

#include "platform/console.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

/// What the command line asks for.
struct CommandLine {
  enum class Action : unsigned char { Convert, ShowHelp, ShowVersion, Fail };

  Action action = Action::Convert;
  std::filesystem::path folder = "."; // the modification's folder
  std::string folderName = ".";       // its argument's text, for messages
  bool names = false;                 // --names
  bool allFiles = false;              // --all
  unsigned jobs = 0;                  // -j N; 0: every hardware thread
  bool hasArguments = false;          // any argument: no key waits
  /// For Fail: what is wrong, and the argument it names.
  const ConsoleText* fault = nullptr;
  std::string faultArgument;
};

/// Reads the arguments after the program's name, left to right; the first
/// that decides (help, version, a fault) wins. Options and one FOLDER may
/// come in any order, and "--" ends the options. `paths`, when given, holds
/// the path that each argument names (the system's own form of it), which
/// the folder is taken from; else the folder is made from its text.
CommandLine parseCommandLine(std::span<const std::string_view> arguments,
                             std::span<const std::filesystem::path> paths = {});

/// Whether the run waits for keys. One alone on its console
/// (`consoleProcesses` is 1: a double-click, a folder dropped on the
/// program) does, to let its window be read; otherwise (0: not known, 2 and
/// more: a shell's console) only one started without arguments.
bool waitsForKeys(const CommandLine& commandLine, unsigned consoleProcesses);

/// Prints the help on standard output.
void printHelp(Console& console);

/// Prints the program's name and version on standard output.
void printVersion(Console& console);

/// Prints the fault of a command line that failed, with its argument as a
/// name (Console::errName), then the usage line, on the error stream.
void printCommandLineFault(Console& console, const CommandLine& commandLine);

} // namespace morvane

#endif // DRIVER_COMMAND_LINE_H_
