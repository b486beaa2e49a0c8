#include "converters/info_pages.h"
#include "support/every_prefix.h"
#include "support/expected_console.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// What module_info_pages.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "info_pages = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("info_pages.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("info_pages.txt", line);
}

// Pages as the build writes them, with CR LF line ends: a text that begins
// with a line break, so its rest stands on the next line; an empty text; a
// name and a text that hold UTF-8 no-break spaces (bytes C2 A0), which are
// no blanks.
constexpr std::string_view kPages =
    "infopagesfile version 1\r\n"
    "4\r\n"
    "ip_morale Morale Troops_with_high_morale_fight_better.\r\n"
    "ip_renown Some_Name \r\n"
    "To_be_added.\r\n"
    "ip_empty Empty \r\n"
    "ip_trade Trade\xc2\xa0Goods Buy_low,\xc2\xa0sell_high.\r\n";

class InfoPages : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadInfoPagesText(text, console, pages), LoadStatus::Loaded);
  }

  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeInfoPages(folder, pages, out);
        },
        console, "module_info_pages.py", "info_pages", texts);
  }

  RecordList<InfoPageRecord> pages;
  Console console;
};

TEST_F(InfoPages, WritesEachPageWithTheLineBreakThatBeginsItsText) {
  load(kPages);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  EXPECT_EQ(written({"\nTo_be_added.", "", "Buy_low,\xc2\xa0sell_high."}),
            concat({"# -*- coding: utf-8 -*-\r\n", kOpening,
                    "(\"morale\",\"Morale\","
                    "\"Troops_with_high_morale_fight_better.\"),\r\n"
                    "(\"renown\",\"Some_Name\",\"\\x0aTo_be_added.\"),\r\n"
                    "(\"empty\",\"Empty\",\"\"),\r\n"
                    "(\"trade\",\"Trade\xc2\xa0Goods\","
                    "\"Buy_low,\xc2\xa0sell_high.\"),\r\n",
                    kClosing}));
}

TEST_F(InfoPages, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 3 lost the blank before its text's line break, line 5 lacks its
  // prefix, line 6 has a fourth token, line 7 lost the blank before an
  // empty text (the next line is a page); a blank line between pages
  // whose text is empty is no text. The count line says 3 of 6.
  load("infopagesfile version 1\n"
       "3\n"
       "ip_a A\n"
       "Text\n"
       "b B Text\n"
       "ip_c C Text more\n"
       "ip_d D\n"
       "ip_e E \n"
       " \n"
       "ip_f F T\n");
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warning("3"), warning("5"), warning("6"), warning("7"),
                     warning("9"), warning("2"), doneLine()})));
  EXPECT_EQ(written({"\nText"}), concat({kOpening,
                                         "(\"a\",\"A\",\"\\x0aText\"),\r\n"
                                         "(\"b\",\"B\",\"Text\"),\r\n"
                                         "(\"c\",\"C\",\"Text\"),\r\n"
                                         "(\"d\",\"D\",\"\"),\r\n"
                                         "(\"e\",\"E\",\"\"),\r\n"
                                         "(\"f\",\"F\",\"T\"),\r\n",
                                         kClosing}));
}

TEST(InfoPagesPrefixes, EveryPrefixLoadsAndWrites) {
  loadAndWriteEveryPrefix<InfoPageRecord>(
      kPages, loadInfoPagesText,
      [](OutputFolder& folder, const RecordList<InfoPageRecord>& pages,
         Console& console) { return writeInfoPages(folder, pages, console); });
}

} // namespace
} // namespace morvane
