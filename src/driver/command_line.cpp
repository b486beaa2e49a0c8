// The command line's options, one row each, and its texts.
#include "driver/command_line.h"

#include "converters/file_kinds.h"
#include "modfile/messages.h"

#include <algorithm>
#include <array>
#include <cassert>

#ifndef MORVANE_VERSION
#error "MORVANE_VERSION is the project's version, set by the build"
#endif

namespace morvane {
namespace {

// The most threads that -j takes.
constexpr unsigned kMostJobs = 4096;

// A row matches an argument by its whole name or, when it takes a value, also by a name with the
// value attached. An empty short name is skipped in matching, since every argument starts with an
// empty string.
struct Option {
  std::string_view shortName; // "-h", or empty
  std::string_view longName;  // "--help"
  bool takesValue = false;
  /// Applies the option (with its value, for one that takes one); false
  /// when the value is not one that the option takes.
  bool (*apply)(CommandLine& commandLine, std::string_view value) = nullptr;
};

// Any run of decimal digits, leading zeros too, from 1 to kMostJobs.
bool setJobs(CommandLine& commandLine, std::string_view value) {
  unsigned jobs = 0;
  if (value.empty()) {
    return false;
  }
  for (const char digit : value) {
    if (digit < '0' || digit > '9') {
      return false;
    }
    // Past the most, the count stays there: a longer run cannot wrap.
    jobs =
        std::min(jobs * 10 + static_cast<unsigned>(digit - '0'), kMostJobs + 1);
  }
  if (jobs == 0 || jobs > kMostJobs) {
    return false;
  }
  commandLine.jobs = jobs;
  return true;
}

// clang-format off
constexpr std::array<Option, 5> kOptions = {{
    {"", "--names", false,
     [](CommandLine& c, std::string_view) { c.names = true; return true; }},
    {"", "--all", false,
     [](CommandLine& c, std::string_view) { c.allFiles = true; return true; }},
    {"-j", "--jobs", true, setJobs},
    {"-h", "--help", false,
     [](CommandLine& c, std::string_view) {
       c.action = CommandLine::Action::ShowHelp;
       return true;
     }},
    {"", "--version", false,
     [](CommandLine& c, std::string_view) {
       c.action = CommandLine::Action::ShowVersion;
       return true;
     }},
}};
// clang-format on

// The option that `argument` names, and where its value stands when the
// argument holds it too ("-j4", "--jobs=4"). "--jobs=" names the option and
// no value: the value is missing.
struct NamedOption {
  const Option* option = nullptr;
  bool valueAttached = false;
  std::string_view value;
  bool valueMissing = false;
};

NamedOption optionNamed(std::string_view argument) {
  for (const Option& option : kOptions) {
    if (argument == option.longName ||
        (!option.shortName.empty() && argument == option.shortName)) {
      return {&option, false, {}};
    }
    if (!option.takesValue) {
      continue;
    }
    if (argument.size() > option.longName.size() &&
        argument.starts_with(option.longName) &&
        argument[option.longName.size()] == '=') {
      const std::string_view value =
          argument.substr(option.longName.size() + 1);
      return {&option, true, value, value.empty()};
    }
    if (!option.shortName.empty() && argument.starts_with(option.shortName) &&
        argument.size() > option.shortName.size()) {
      return {&option, true, argument.substr(option.shortName.size())};
    }
  }
  return {};
}

// Settings read so far stay in the result. The fault is kept by address, so it must outlive the
// result; the argument is copied.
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

CommandLine parseCommandLine(std::span<const std::string_view> arguments,
                             std::span<const std::filesystem::path> paths) {
  assert((paths.empty() || paths.size() == arguments.size()) &&
         "one path for each argument");
  CommandLine commandLine;
  commandLine.hasArguments = !arguments.empty();
  bool optionsEnded = false;
  bool folderGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && isOption(argument)) {
      const NamedOption named = optionNamed(argument);
      if (named.option == nullptr) {
        return failed(std::move(commandLine), kUnknownOption, argument);
      }
      if (named.valueMissing) {
        return failed(std::move(commandLine), kMissingOptionValue,
                      named.option->longName);
      }
      std::string_view value = named.value;
      if (named.option->takesValue && !named.valueAttached) {
        if (i + 1 == arguments.size()) {
          return failed(std::move(commandLine), kMissingOptionValue, argument);
        }
        value = arguments[++i];
      }
      if (!named.option->apply(commandLine, value)) {
        return failed(std::move(commandLine), kBadOptionValue, value);
      }
      if (commandLine.action != CommandLine::Action::Convert) {
        return commandLine;
      }
      continue;
    }
    if (folderGiven) {
      return failed(std::move(commandLine), kSecondFolder, argument);
    }
    commandLine.folder =
        paths.empty() ? std::filesystem::path(argument) : paths[i];
    commandLine.folderName = argument;
    folderGiven = true;
  }
  return commandLine;
}

namespace {

// The input files of the kinds that only the all-files mode converts, in
// the order it converts them.
void printAllFilesInputs(Console& console) {
  bool first = true;
  for (const FileKind& kind : kFileKinds) {
    if (!kind.allFilesOnly) {
      continue;
    }
    if (!first) {
      console.out(kListSeparator);
    }
    console.out(kind.inputName);
    first = false;
  }
}

} // namespace

bool waitsForKeys(const CommandLine& commandLine, unsigned consoleProcesses) {
  return consoleProcesses == 1 || !commandLine.hasArguments;
}

void printHelp(Console& console) {
  for (const ConsoleText* line :
       {&kUsage, &kHelpSummary, &kHelpOptions, &kHelpNames, &kHelpAll,
        &kHelpJobs, &kHelpHelp, &kHelpVersion, &kHelpEndOfOptions,
        &kHelpKeyWait}) {
    console.out(*line);
    if (line == &kHelpAll) {
      printAllFilesInputs(console);
    }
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
  console.errName(commandLine.faultArgument);
  console.err("\n");
  console.err(kUsage);
  console.err("\n");
}

} // namespace morvane
