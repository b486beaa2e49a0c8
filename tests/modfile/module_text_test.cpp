#include "modfile/module_text.h"
#include "support/expected_console.h"
#include "support/temp_folder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace morvane {
namespace {

TEST(OpenModuleText, ReadsTheFileOfTheWorkingFolderAsIs) {
  TempFolder folder;
  WorkingFolder inFolder(folder.path());
  constexpr char kBytes[] = "h1\r\nh2\n\0\x1a\xd5\xfd";
  const std::string bytes(kBytes, sizeof kBytes - 1);
  putFile("scripts.txt", bytes);
  CapturedConsole console;
  std::string text;
  ASSERT_TRUE(openModuleText("scripts.txt", text));
  EXPECT_EQ(text, bytes);
  EXPECT_EQ(console.out(), "");
  EXPECT_EQ(console.keyWaits(), 0);
}

TEST(OpenModuleText, PrintsTwoLinesAndWaitsForAKeyWhenTheFileIsMissing) {
  TempFolder folder;
  WorkingFolder inFolder(folder.path());
  CapturedConsole console;
  std::string text;
  EXPECT_FALSE(openModuleText("scripts.txt", text));
  EXPECT_EQ(console.out(), openFailedLines("scripts.txt"));
  EXPECT_EQ(console.err(), "");
  EXPECT_EQ(console.keyWaits(), 1);
}

TEST(PrintFormatError, ContinuesTheLineOfTheProgressText) {
  CapturedConsole console;
  printLoading("scripts.txt");
  printFormatError("scripts.txt");
  EXPECT_EQ(console.out(), concat({loadingStart("scripts.txt"),
                                   formatErrorLine("scripts.txt")}));
}

TEST(WarnMalformedLine, NamesTheFileAndTheLine) {
  CapturedConsole console;
  warnMalformedLine("troops.txt", 12);
  warnMalformedLine("strings.txt", 1);
  warnMalformedLine("menus.txt", 1234567);
  EXPECT_EQ(console.out(), concat({warningLine("troops.txt", "12"),
                                   warningLine("strings.txt", "1"),
                                   warningLine("menus.txt", "1234567")}));
  EXPECT_EQ(console.err(), "");
}

struct HeaderCase {
  std::string_view text;
  bool skipped;
};

TEST(SkipHeaderLines, NeedsTwoLines) {
  constexpr HeaderCase kCases[] = {
      {"", false},        {"one", false}, {"one\n", false},
      {"one\ntwo", true}, {"\n\n", true}, {"one\r\ntwo\r\n", true},
  };
  for (const HeaderCase& c : kCases) {
    SCOPED_TRACE(c.text);
    LineReader lines(c.text);
    EXPECT_EQ(skipHeaderLines(lines), c.skipped);
  }
}

TEST(SkipHeaderLines, LeavesTheReaderAtTheThirdLine) {
  LineReader lines("h1\nh2\nrecord\n");
  ASSERT_TRUE(skipHeaderLines(lines));
  std::string_view line;
  ASSERT_TRUE(lines.next(line));
  EXPECT_EQ(line, "record");
  EXPECT_EQ(lines.lineNumber(), 3u);
}

TEST(CheckVariablesFile, IsSilentWhenTheFileOpens) {
  TempFolder folder;
  WorkingFolder inFolder(folder.path());
  putFile("variables.txt", "");
  CapturedConsole console;
  checkVariablesFile();
  EXPECT_EQ(console.out(), "");
  EXPECT_EQ(console.keyWaits(), 0);
}

TEST(CheckVariablesFile, PrintsItsTwoLinesAndWaitsForAKeyWhenMissing) {
  TempFolder folder;
  WorkingFolder inFolder(folder.path());
  CapturedConsole console;
  checkVariablesFile();
  EXPECT_EQ(console.out(), variablesFailedLines());
  EXPECT_EQ(console.keyWaits(), 1);
}

} // namespace
} // namespace morvane
