#include "driver/command_line.h"
#include "modfile/messages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

using Action = CommandLine::Action;

// One argument list, without a program name, and the fields it should parse to. The fields hold
// what had been read when the parser decided, so a help or failing row can still carry a folder:
// "a --help b" stops at --help and keeps "a".
struct CommandLineCase {
  std::vector<std::string_view> arguments;
  Action action;
  std::string_view folder;
  bool names;
  bool allFiles;
  // Compared as a pointer, so a row must name the same message object that the parser reports, not
  // an equal text; nullptr for rows that don't fail.
  const ConsoleText* fault; // for Fail
  std::string_view faultArgument;
};

TEST(ParseCommandLine, ReadsOptionsAndOneFolderLeftToRight) {
  const CommandLineCase kCases[] = {
      {{}, Action::Convert, ".", false, false, nullptr, ""},
      {{"mod"}, Action::Convert, "mod", false, false, nullptr, ""},
      {{"--names"}, Action::Convert, ".", true, false, nullptr, ""},
      {{"--names", "mod"}, Action::Convert, "mod", true, false, nullptr, ""},
      {{"mod", "--names"}, Action::Convert, "mod", true, false, nullptr, ""},
      {{"--all"}, Action::Convert, ".", false, true, nullptr, ""},
      {{"--all", "--names", "mod"},
       Action::Convert,
       "mod",
       true,
       true,
       nullptr,
       ""},
      {{"-h"}, Action::ShowHelp, ".", false, false, nullptr, ""},
      {{"--help"}, Action::ShowHelp, ".", false, false, nullptr, ""},
      {{"--version"}, Action::ShowVersion, ".", false, false, nullptr, ""},
      // The first argument that decides wins.
      {{"--help", "--bogus"}, Action::ShowHelp, ".", false, false, nullptr, ""},
      {{"--version", "-h"},
       Action::ShowVersion,
       ".",
       false,
       false,
       nullptr,
       ""},
      {{"--bogus", "--help"},
       Action::Fail,
       ".",
       false,
       false,
       &kUnknownOption,
       "--bogus"},
      {{"a", "b", "--help"},
       Action::Fail,
       "a",
       false,
       false,
       &kSecondFolder,
       "b"},
      {{"a", "--help", "b"}, Action::ShowHelp, "a", false, false, nullptr, ""},
      {{"-x"}, Action::Fail, ".", false, false, &kUnknownOption, "-x"},
      {{"--Names"},
       Action::Fail,
       ".",
       false,
       false,
       &kUnknownOption,
       "--Names"},
      {{"--names=1"},
       Action::Fail,
       ".",
       false,
       false,
       &kUnknownOption,
       "--names=1"},
      // "--" ends the options: what follows is a folder, even "-h".
      {{"--", "-h"}, Action::Convert, "-h", false, false, nullptr, ""},
      {{"--names", "--", "--names"},
       Action::Convert,
       "--names",
       true,
       false,
       nullptr,
       ""},
      {{"--", "a", "b"}, Action::Fail, "a", false, false, &kSecondFolder, "b"},
      {{"--", "--"}, Action::Convert, "--", false, false, nullptr, ""},
      // -j takes a value of its own or the next argument.
      {{"-j", "4", "mod"}, Action::Convert, "mod", false, false, nullptr, ""},
      {{"-j"}, Action::Fail, ".", false, false, &kMissingOptionValue, "-j"},
      {{"-j", "0"}, Action::Fail, ".", false, false, &kBadOptionValue, "0"},
      {{"--jobs", "x4"},
       Action::Fail,
       ".",
       false,
       false,
       &kBadOptionValue,
       "x4"},
      // A lone "-" is a name, not an option.
      {{"-"}, Action::Convert, "-", false, false, nullptr, ""},
  };

  for (const CommandLineCase& c : kCases) {
    std::string trace;
    for (const std::string_view argument : c.arguments) {
      // Joins the row's arguments so that a failed check shows which row it came from.
      trace.append(argument).push_back(' ');
    }
    SCOPED_TRACE(trace);
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.folder.string(), c.folder);
    EXPECT_EQ(line.names, c.names);
    EXPECT_EQ(line.allFiles, c.allFiles);
    // Rows that convert also fix the thread count. "-j 4 mod" is the one such row that starts with
    // -j, hence 4; the rest give 0, which stands for no count given. The failing -j rows skip this
    // check.
    if (line.action == Action::Convert) {
      EXPECT_EQ(line.jobs,
                c.arguments.size() > 1 && c.arguments[0] == "-j" ? 4u : 0u);
    }
    // Options count as arguments too, so the empty row alone expects false.
    EXPECT_EQ(line.hasArguments, !c.arguments.empty());
    EXPECT_EQ(line.fault, c.fault);
    EXPECT_EQ(line.faultArgument, c.faultArgument);
  }
}

TEST(PrintCommandLineFault, NamesTheFaultThenTheUsageOnTheErrorStream) {
  const std::vector<std::string_view> arguments = {"a", "b"};
  Console console;
  printCommandLineFault(console, parseCommandLine(arguments));
  EXPECT_EQ(console.outText(), "");
  // The bytes are GBK. "b\n" has to stay a literal of its own: a hex escape takes in all the hex
  // digits after it, and b is one, so "\xbab" would be a single escape too large for a char.
  EXPECT_EQ(console.errText(),
            // 多余的文件夹参数：b, then 用法：morvane [选项] [文件夹]
            "\xb6\xe0\xd3\xe0\xb5\xc4\xce\xc4\xbc\xfe\xbc\xd0\xb2\xce\xca\xfd"
            "\xa3\xba"
            "b\n"
            "\xd3\xc3\xb7\xa8\xa3\xbamorvane [\xd1\xa1\xcf\xee] "
            "[\xce\xc4\xbc\xfe\xbc\xd0]\n");
}

TEST(PrintHelp, ListsEveryOptionAfterTheUsageLine) {
  Console console;
  printHelp(console);
  const std::string help = console.outText();
  // rfind from position 0 can match at the very start only, so this checks that the usage line
  // comes first.
  EXPECT_EQ(help.rfind("\xd3\xc3\xb7\xa8\xa3\xbamorvane", 0), 0u);
  for (const std::string_view option :
       {"  --names ", "  --all ", "  -h, --help ", "  --version ", "  -- "}) {
    // The blanks on both sides tie the match to an entry of the option list, so "  -- " isn't
    // satisfied by "  --names ".
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(console.errText(), "");
}

TEST(PrintVersion, GivesTheNameAndTheProjectVersion) {
  Console console;
  printVersion(console);
  // Holds the whole text, version included, so this line has to change together with the project's
  // version.
  EXPECT_EQ(console.outText(), "morvane 1.0.0\n");
}

} // namespace
} // namespace morvane

namespace morvane {
namespace {

struct JobsCase {
  std::vector<std::string_view> arguments;
  unsigned jobs; // 0 when the line fails
};

TEST(ParseCommandLine, ReadsTheThreadCountInEachOfItsForms) {
  // Accepted counts run from 1 to 4096, written in digits alone: 4097, a sign, a leading blank, an
  // empty value and a number too big for 32 bits all fail. When the option is repeated the last
  // value stands, so 2 then 3 gives 3.
  const JobsCase kCases[] = {
      {{"-j", "1"}, 1},
      {{"-j8"}, 8},
      {{"--jobs", "15"}, 15},
      {{"--jobs=2"}, 2},
      {{"-j", "4096"}, 4096},
      {{"-j", "4097"}, 0},
      {{"-j", "+3"}, 0},
      {{"-j", " 3"}, 0},
      {{"--jobs="}, 0},
      {{"-j", "99999999999"}, 0},
      {{"-j", "2", "-j", "3"}, 3},
  };
  for (const JobsCase& c : kCases) {
    // back() needs at least one argument, so an empty list can't be added to this table.
    SCOPED_TRACE(testing::Message()
                 << c.arguments.size() << " " << c.arguments.back());
    const CommandLine line = parseCommandLine(c.arguments);
    // A row's 0 serves twice: it asks for Fail, and the next check then wants the jobs field at 0,
    // with no rejected value such as 4097 left in it.
    EXPECT_EQ(line.action, c.jobs == 0 ? Action::Fail : Action::Convert);
    EXPECT_EQ(line.jobs, c.jobs);
  }
}

} // namespace
} // namespace morvane

namespace morvane {
namespace {

struct ValueFaultCase {
  std::vector<std::string_view> arguments;
  unsigned jobs;            // when the line converts
  const ConsoleText* fault; // else the fault, with its argument
  std::string_view faultArgument;
};

TEST(ParseCommandLine, TakesAnyRunOfDigitsAsTheThreadCount) {
  const ValueFaultCase kCases[] = {
      {{"-j", "00001"}, 1, nullptr, ""},
      {{"-j", "0004"}, 4, nullptr, ""},
      {{"--jobs=000000000000000000004096"}, 4096, nullptr, ""},
      {{"-j0"}, 0, &kBadOptionValue, "0"},
      {{"-j", "00000"}, 0, &kBadOptionValue, "00000"},
      {{"-j", "4097"}, 0, &kBadOptionValue, "4097"},
      {{"-j", "18446744073709551617"},
       0,
       &kBadOptionValue,
       "18446744073709551617"},
      {{"-j", "+4"}, 0, &kBadOptionValue, "+4"},
      {{"-j", "4x"}, 0, &kBadOptionValue, "4x"},
      {{"-j", ""}, 0, &kBadOptionValue, ""},
      // An option whose "=" gives no value lacks it.
      {{"--jobs="}, 0, &kMissingOptionValue, "--jobs"},
      {{"--jobs=", "4"}, 0, &kMissingOptionValue, "--jobs"},
  };
  for (const ValueFaultCase& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.arguments.front() << " " << c.arguments.back());
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.fault == nullptr ? Action::Convert : Action::Fail);
    EXPECT_EQ(line.jobs, c.jobs);
    EXPECT_EQ(line.fault, c.fault);
    EXPECT_EQ(line.faultArgument, c.faultArgument);
  }
}

TEST(ParseCommandLine, TakesTheFolderFromThePathOfItsArgument) {
  const std::vector<std::string_view> texts = {"-j", "2", "mod", "--names"};
  const std::vector<std::filesystem::path> paths = {"p0", "p1", "p2", "p3"};
  const CommandLine line = parseCommandLine(texts, paths);
  EXPECT_EQ(line.action, Action::Convert);
  EXPECT_EQ(line.folder, std::filesystem::path("p2"));
  EXPECT_EQ(line.folderName, "mod");
  EXPECT_TRUE(line.names);

  EXPECT_EQ(parseCommandLine({}, {}).folderName, ".");
}

TEST(WaitsForKeys, AloneOnItsConsoleAlwaysElseOnlyWithoutArguments) {
  struct Case {
    std::vector<std::string_view> arguments;
    unsigned consoleProcesses; // 0: not known
    bool waits;
  };
  const Case kCases[] = {
      // A double-click, a folder dropped on the program.
      {{}, 1, true},
      {{"C:\\mods\\mod"}, 1, true},
      {{"--bogus"}, 1, true},
      // A shell's console, no console, or POSIX: arguments decide.
      {{}, 0, true},
      {{}, 2, true},
      {{"mod"}, 0, false},
      {{"mod"}, 2, false},
      {{"--names"}, 3, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.arguments.size() << " arguments, "
                                    << c.consoleProcesses << " processes");
    EXPECT_EQ(waitsForKeys(parseCommandLine(c.arguments), c.consoleProcesses),
              c.waits);
  }
}

} // namespace
} // namespace morvane
