/*
 * Checks the strings converter from text in memory to the Python text of module_strings.py. The
 * fixture's load() puts the parsed strings into records.strings and written() turns them into the
 * module file, so load() has to come first. Both report to one Console, whose text holds the
 * loading lines with their warnings and then the writing lines. Tests that loop over cases reset
 * records and console, so that a comparison covers one case alone.
 */
#include "converters/file_kinds.h"
#include "converters/strings.h"
#include "support/expected_console.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

const std::string kLoading = loadingStart("strings.txt");
const std::string kWriting = writingStart("module_strings.py");
const std::string kDone = doneLine();

class StringsConverter : public testing::Test {
protected:
  LoadStatus load(std::string_view text) {
    return loadStringsText(text, console, records.strings);
  }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::Strings, records, console, "strings",
                         texts);
  }

  ModuleSet records;
  Console console;
};

TEST_F(StringsConverter, ConvertsEachLineByItsTokens) {
  // The count line says 9 while eight entries come out, and no warning follows: the count is not
  // compared. The first four characters of the id token go whatever they are, so "str" leaves an
  // empty id and "ab" with its quotes is cut from cd. Blank lines give neither an entry nor a
  // warning.
  ASSERT_EQ(load("stringsfile version 1\n"
                 "9\n"
                 "str_hello Hello_world\n"
                 "\n"
                 "   str_spaced   Spaced_text   \n"
                 "str_lonely\n"    // line 6: one token
                 "str_three a b\n" // line 7: three tokens
                 "str x\n"
                 "\"ab\"cd escaped_prefix\n"
                 "str_quote say_\"hi\"\n"
                 "str_slash C:\\path\n"
                 "   \n"),
            LoadStatus::Loaded);
  EXPECT_EQ(written({"say_\"hi\"", "C:\\path"}),
            "strings = [\r\n"
            "\t(\"hello\",\"Hello_world\"),\r\n"
            "\t(\"spaced\",\"Spaced_text\"),\r\n"
            "\t(\"lonely\",\"\"),\r\n"
            "\t(\"three\",\"\"),\r\n"
            "\t(\"\",\"x\"),\r\n"
            "\t(\"cd\",\"escaped_prefix\"),\r\n"
            "\t(\"quote\",\"say_\\\"hi\\\"\"),\r\n"
            "\t(\"slash\",\"C:\\\\path\"),\r\n"
            "]");
  EXPECT_EQ(console.outText(),
            concat({kLoading, warningLine("strings.txt", "6"),
                    warningLine("strings.txt", "7"), kDone, kWriting, kDone}));
}

TEST_F(StringsConverter, DeclaresTheEncodingOfNonAsciiTexts) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::string_view codingLine;
  };
  // The four GBK bytes are not valid UTF-8, so the file is declared latin-1, where any byte is a
  // character, and the bytes are written unchanged.
  const Case kCases[] = {
      {"UTF-8", "\xe4\xbd\xa0\xe5\xa5\xbd", "# -*- coding: utf-8 -*-\r\n"},
      {"GBK", "\xc4\xe3\xba\xc3", "# -*- coding: latin-1 -*-\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    resetRecords(records);
    console = Console();
    ASSERT_EQ(load(concat({"h\nh\nstr_greet ", c.text, "\n"})),
              LoadStatus::Loaded);
    const std::string expected = concat({c.codingLine,
                                         "strings = [\r\n"
                                         "\t(\"greet\",\"",
                                         c.text,
                                         "\"),\r\n"
                                         "]"});
    EXPECT_EQ(written({std::string(c.text)}), expected);
  }
}

TEST_F(StringsConverter, WritesAnEmptyListForAFileWithoutStrings) {
  // A file shorter than its two header lines still loads, without a warning.
  for (const std::string_view text : {"", "one line", "one line\n", "h\nh\n"}) {
    SCOPED_TRACE(text);
    resetRecords(records);
    console = Console();
    ASSERT_EQ(load(text), LoadStatus::Loaded);
    EXPECT_EQ(written(), "strings = [\r\n]");
    EXPECT_EQ(console.outText(), concat({kLoading, kDone, kWriting, kDone}));
  }
}

} // namespace
} // namespace morvane
