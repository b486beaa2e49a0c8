/*
 * Checks the steps that come before a text file's records are read: loading it whole, from a
 * folder or from memory, taking the version from its first line and skipping the two header lines.
 * The messages for a missing file, a format error and a malformed line are compared as whole
 * console texts. A missing file also asks for a key, which the Console counts.
 */
#include "modfile/module_text.h"
#include "support/expected_console.h"
#include "support/temp_folder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace morvane {
namespace {

TEST(ReadModuleText, ReadsTheFileOfTheFolderAsIs) {
  TempFolder folder;
  // On Windows, text mode would turn CR LF into LF and stop at \x1a, and a C string would end at
  // the zero byte; all of these must come through. sizeof less 1 drops the literal's own closing
  // zero and keeps the inner one.
  constexpr char kBytes[] = "h1\r\nh2\n\0\x1a\xd5\xfd";
  const std::string bytes(kBytes, sizeof kBytes - 1);
  putFile(folder.path() / "scripts.txt", bytes);
  Console console;
  std::string text;
  ASSERT_TRUE(
      readModuleText(InputFiles(folder.path()), "scripts.txt", text, console));
  EXPECT_EQ(text, bytes);
  EXPECT_EQ(console.outText(), "");
  EXPECT_EQ(console.keyWaits(), 0);
}

TEST(ReadModuleText, ReadsTextsHeldInMemory) {
  const InputTexts texts = {{"scripts.txt", "h1\nh2\n"}};
  const InputFiles inputs(texts);
  Console console;
  std::string text;
  ASSERT_TRUE(readModuleText(inputs, "scripts.txt", text, console));
  EXPECT_EQ(text, "h1\nh2\n");
  // The size in bytes, with both LFs counted.
  EXPECT_EQ(inputs.sizeOf("scripts.txt"), 6u);
  // A name that isn't among the texts fails with the same message as a file missing from a folder.
  EXPECT_FALSE(readModuleText(inputs, "triggers.txt", text, console));
  EXPECT_EQ(console.outText(), openFailedLines("triggers.txt"));
}

TEST(ReadModuleText, PrintsTwoLinesAndWaitsForAKeyWhenTheFileIsMissing) {
  TempFolder folder;
  Console console;
  std::string text;
  EXPECT_FALSE(
      readModuleText(InputFiles(folder.path()), "scripts.txt", text, console));
  EXPECT_EQ(console.outText(), openFailedLines("scripts.txt"));
  EXPECT_EQ(console.errText(), "");
  EXPECT_EQ(console.keyWaits(), 1);
}

TEST(PrintFormatError, ContinuesTheLineOfTheProgressText) {
  Console console;
  // Leaves its line open, and the error text then follows directly.
  printLoading(console, "scripts.txt");
  printFormatError(console, "scripts.txt");
  EXPECT_EQ(console.outText(), concat({loadingStart("scripts.txt"),
                                       formatErrorLine("scripts.txt")}));
}

TEST(WarnMalformedLine, NamesTheFileAndTheLine) {
  Console console;
  warnMalformedLine(console, "troops.txt", 12);
  warnMalformedLine(console, "strings.txt", 1);
  // Long numbers are printed as bare digits, with no separators.
  warnMalformedLine(console, "menus.txt", 1234567);
  EXPECT_EQ(console.outText(), concat({warningLine("troops.txt", "12"),
                                       warningLine("strings.txt", "1"),
                                       warningLine("menus.txt", "1234567")}));
  EXPECT_EQ(console.errText(), "");
}

struct VersionCase {
  std::string_view text;
  std::string_view version;
};

TEST(FormatVersion, IsTheLastTokenOfTheFirstLine) {
  // Tokens end at a blank but not at a tab, hence "version\t1". A byte order mark, closing CRs and
  // closing blanks aren't part of the version. A first line of blanks gives "", and the second
  // line isn't searched. The mark is a literal of its own because d and 1 are hex digits and would
  // join its last escape.
  constexpr VersionCase kCases[] = {
      {"troopsfile version 1\n3\n", "1"},
      {"dialogsfile version 2\r\n", "2"},
      {"\xef\xbb\xbf"
       "dialogsfile version 1\r\r\n",
       "1"},
      {"troopsfile version 1  \n", "1"},
      {"troopsfile  version 12", "12"},
      {"1\n", "1"},
      {"\xef\xbb\xbf"
       "1",
       "1"},
      {"  \nversion 1\n", ""},
      {"", ""},
      {"troopsfile version\t1\n", "version\t1"},
  };
  for (const VersionCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatVersion(c.text), c.version);
  }
}

struct HeaderCase {
  std::string_view text;
  bool skipped;
};

TEST(SkipHeaderLines, NeedsTwoLines) {
  // Empty lines count, and the second line needs no LF: "\n\n" and "one\ntwo" pass, but "one\n"
  // has a single line.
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
  // The skipped header lines are counted, so the number is the line's place in the file.
  EXPECT_EQ(lines.lineNumber(), 3u);
}

TEST(CheckVariablesFile, IsSilentWhenTheFileOpens) {
  TempFolder folder;
  // An empty file will do, since being able to open it is what counts.
  putFile(folder.path() / "variables.txt", "");
  Console console;
  checkVariablesFile(InputFiles(folder.path()), console);
  EXPECT_EQ(console.outText(), "");
  EXPECT_EQ(console.keyWaits(), 0);
}

TEST(CheckVariablesFile, PrintsItsTwoLinesAndWaitsForAKeyWhenMissing) {
  TempFolder folder;
  Console console;
  checkVariablesFile(InputFiles(folder.path()), console);
  EXPECT_EQ(console.outText(), variablesFailedLines());
  EXPECT_EQ(console.keyWaits(), 1);
}

} // namespace
} // namespace morvane
