// The command line's options, one row each, and its texts.
#include "driver/command_line.h"

#include "modfile/messages.h"

#include <array>

#ifndef MORVANE_VERSION
#error "MORVANE_VERSION is the project's version, set by the build"
#endif

namespace morvane {
namespace {

struct Option {
  std::string_view shortName; // "-h", or empty
  std::string_view longName;  // "--help"
  void (*apply)(CommandLine& commandLine);
};

constexpr std::array<Option, 4> kOptions = {{
    {"", "--names", [](CommandLine& c) { c.names = true; }},
    {"", "--all", [](CommandLine& c) { c.allFiles = true; }},
    {"-h", "--help",
     [](CommandLine& c) { c.action = CommandLine::Action::ShowHelp; }},
    {"", "--version",
     [](CommandLine& c) { c.action = CommandLine::Action::ShowVersion; }},
}};

const Option* optionNamed(std::string_view argument) {
  for (const Option& option : kOptions) {
    if (argument == option.longName ||
        (!option.shortName.empty() && argument == option.shortName)) {
      return &option;
    }
  }
  return nullptr;
}

CommandLine failed(CommandLine commandLine, const ConsoleText& fault,
                   std::string_view argument) {
  commandLine.action = CommandLine::Action::Fail;
  commandLine.fault = &fault;
  commandLine.faultArgument = argument;
  return commandLine;
}

// An argument that starts an option: a "-" and at least one more byte.
bool isOption(std::string_view argument) {
  return argument.size() > 1 && argument.front() == '-';
}

} // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine commandLine;
  commandLine.hasArguments = !arguments.empty();
  bool optionsEnded = false;
  bool folderGiven = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && isOption(argument)) {
      const Option* option = optionNamed(argument);
      if (option == nullptr) {
        return failed(std::move(commandLine), kUnknownOption, argument);
      }
      option->apply(commandLine);
      if (commandLine.action != CommandLine::Action::Convert) {
        return commandLine;
      }
      continue;
    }
    if (folderGiven) {
      return failed(std::move(commandLine), kSecondFolder, argument);
    }
    commandLine.folder = std::filesystem::path(argument);
    folderGiven = true;
  }
  return commandLine;
}

void printHelp(Console& console) {
  for (const ConsoleText* line :
       {&kUsage, &kHelpSummary, &kHelpOptions, &kHelpNames, &kHelpAll,
        &kHelpHelp, &kHelpVersion, &kHelpEndOfOptions, &kHelpKeyWait}) {
    console.out(*line);
    console.out("\n");
  }
}

void printVersion(Console& console) {
  console.out("morvane " MORVANE_VERSION "\n");
}

void printCommandLineFault(Console& console, const CommandLine& commandLine) {
  if (commandLine.fault != nullptr) {
    console.err(*commandLine.fault);
  }
  console.err(commandLine.faultArgument);
  console.err("\n");
  console.err(kUsage);
  console.err("\n");
}

} // namespace morvane
