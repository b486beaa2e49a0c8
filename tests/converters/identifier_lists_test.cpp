#include "converters/identifier_lists.h"
#include "support/expected_console.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// --- fixtures, each written from its file's layout -------------------------

// Entries are whole lines less blanks, tabs and CRs at both ends; blank
// lines take no index; inner blanks stay.
constexpr std::string_view kVariables = "g_talk_troop\n"
                                        "  g_spaced\t \r\n"
                                        "\n"
                                        " \t \r\n"
                                        "g with blank\r\r\n"
                                        "G_TALK_TROOP\n"
                                        "$g_is_quick_battle";

// The rank count (0) opens the next faction's line, and the file ends with
// the last one, without a line break. The third id lacks its prefix.
constexpr std::string_view kFactions = "factionsfile version 1\n"
                                       "3\n"
                                       "fac_commoners Commoners 0 11184810 \n"
                                       "0.100000 0.000000 -0.500000 \n"
                                       "0 fac_outlaws Outlaws 33280 8947848 \n"
                                       "0.000000 -1.000000 0.000000 \n"
                                       "0 outlaws_2 Outlaws 0 8947848 \n"
                                       "-0.500000 0.000000 0.500000 \n"
                                       "0 ";

// Each rank list ends with a line break, and one faction has ranks.
constexpr std::string_view kFactionsRankLines = "factionsfile version 1\n"
                                                "2\n"
                                                "fac_a A 0 1 \n"
                                                "1.000000 0.000000 \n"
                                                "2 Rank_one Rank_two\n"
                                                "fac_b B 0 2 \n"
                                                "0.000000 1.000000 \n"
                                                "0\n";

// The second description begins on a line of its own.
constexpr std::string_view kQuests =
    "questsfile version 1\n"
    "3\n"
    "qst_deliver_message Deliver_Message 0 Deliver_a_message_to_{s13}. \n"
    "qst_escort Escort 1 \n"
    "Escort_the_caravan. \n"
    "qst_none None 0 none \n";

// Six stack slots, each `troop min max flags` or -1.
constexpr std::string_view kPartyTemplates =
    "partytemplatesfile version 1\n"
    "2\n"
    "pt_village_defenders Village_Defenders 6 0 1 7 25 10 20 0 133 0 4 0 -1 -1 "
    "-1 -1 \n"
    "pt_none None 0 0 0 0 -1 -1 -1 -1 -1 -1 \n";

// The count twice; two lines per party, the first starting with a blank.
constexpr std::string_view kParties =
    "partiesfile version 1\n"
    "2 2\n"
    " 1 0 0 p_main_party Main_Party 1048576 0 0 13 0 0 0 0 0 17.000000 "
    "52.500000 17.000000 52.500000 17.000000 52.500000 0.0 1 0 1 0 0 \n"
    "0.000000\n"
    " 1 1 1 p_town_1 Sargoth 260 0 0 1 0 0 0 0 0 -17.6 79.7 -17.6 79.7 -17.6 "
    "79.7 0.0 0 \n"
    "1.570796\n";

// Four lines per scene, the count with a leading blank.
constexpr std::string_view kScenes =
    "scenesfile version 1\n"
    " 2\n"
    "scn_old_keep old_keep 256 none none 0.000000 0.000000 120.000000 "
    "120.000000 -100.000000 0x0000000030000500000d2348000030c4000053bf \n"
    "  1  100000 \n"
    "  0 \n"
    " 0 \n"
    "scn_town_1_center town_1_center 0 sargoth sargoth_bo 0.000000 0.000000 "
    "100.000000 100.000000 -100.000000 0x30000 \n"
    "  2  0  1 \n"
    "  1  5 \n"
    " outer_plain \n";

// Eight lines per system; the second in the older generation's short
// floats, its trailing blanks stripped.
constexpr std::string_view kParticleSystems =
    "particle_systemsfile version 1\n"
    "2\n"
    "psys_game_rain 4096 prtcl_rain  500 0.500000 0.330000 1.000000 10.000000 "
    "0.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "8.200000 8.200000 0.200000   0.000000 0.000000 -10.000000   0.000000 \n"
    "0.000000 0.500000 \n"
    "psys_torch_fire 0 prt_fire  40 1 0.7 -0.1 0 0\n"
    "0.5 0.8   1 0\n"
    "0.5 1   1 0.9\n"
    "0.5 0.7   1 0.3\n"
    "0.5 0.2   1 0\n"
    "0 0.1   1 0.2\n"
    "0.1 0.1 0.1   0 0 0.5   0\n"
    "200 0.5\n";

// The id of an entry is its text; a tab stays in it.
constexpr std::string_view kQuickStrings = "3\n"
                                           "qstr_Hello_there Hello_there\n"
                                           "qstr_{s1}_wins {s1}_wins \n"
                                           "qstr_Tab_text Tab\ttext\n";

// Each action's line with its master flags, then its sequences.
constexpr std::string_view kActions =
    "2\n"
    " stand 0 0  1\n"
    "  3.000000 anim_human 0 45 0 0 0.000000 0.000000 0.000000 0.000000\n"
    " ready_swing 1 2  2\n"
    "  1.000000 swing_a 0 1 0 0 0.000000 0.000000 0.000000 0.000000\n"
    "  0.500000 swing_b 2 3 0 0 0.000000 0.100000 0.000000 0.000000\n";

// The older generation: no master flags.
constexpr std::string_view kActionsOlder = "2\n"
                                           " stand 0  1\n"
                                           "  3 anim_human 0 45 0 0 0 0 0 0\n"
                                           " none 0  0\n";

// --- reading ---------------------------------------------------------------

const ListFile& listFile(std::string_view fileName) {
  // The search compares the full file name, extension included. Cases refer to files by name, so
  // they do not depend on the order of kListFiles.
  const auto found =
      std::find_if(kListFiles.begin(), kListFiles.end(),
                   [&](const ListFile& f) { return f.fileName == fileName; });
  // A fatal ASSERT needs a function that returns void, so the failure is recorded with EXPECT and
  // the function goes on to return something.
  EXPECT_NE(found, kListFiles.end()) << fileName;
  // After a failed search this returns the first entry, since dereferencing the end iterator would
  // be undefined. The test has already failed by then; the reference just keeps it running. It
  // needs a list that is not empty.
  return found != kListFiles.end() ? *found : kListFiles[0];
}

// Owns what a read produced, so a result can be kept and compared without regard to how long the
// text or the console lives.
struct ListRead {
  // In the order in which the reader appended them; the position of an id is its index in the
  // list.
  std::vector<std::string> ids;
  // The complete console text of one read, empty when nothing was printed.
  std::string console;
};

ListRead readList(std::string_view fileName, std::string_view text) {
  Console console;
  std::vector<std::string> ids;
  listFile(fileName).read(text, console,
                          [&](std::string_view id) { ids.emplace_back(id); });
  return {ids, console.outText()};
}

std::string warningsAt(std::string_view fileName,
                       const std::vector<std::string_view>& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text.append(warningLine(fileName, line));
  }
  return text;
}

// One text with its expected outcome. Both tables use it; in the well-formed one the warned lines
// stay empty.
struct Case {
  // Goes into the failure trace, which is how a failing row is found among many that run in one
  // loop.
  std::string_view what;
  // Must be a file name found in kListFiles, as listFile looks it up; a misspelled one fails the
  // test and runs the first reader instead.
  std::string_view file;
  // A view that owns nothing, so it has to refer to a literal or another object that outlives the
  // table. Built from a plain literal it ends at the first zero byte, and a case with such a byte
  // inside would be cut short without notice.
  std::string_view text;
  // An empty string here is a record whose id could not be read but which still takes up an index.
  // It is not the same as leaving the record out.
  std::vector<std::string> ids;
  // Line numbers as text, counted from 1 with header and blank lines included, in the order of
  // printing. The line that holds the record count often comes last, since its number can be
  // judged only when the records have been read.
  std::vector<std::string_view> warnedLines;
};

const std::vector<Case>& wellFormedCases() {
  static const std::vector<Case> kCases = {
      {"variables",
       "variables.txt",
       kVariables,
       {"g_talk_troop", "g_spaced", "g with blank", "G_TALK_TROOP",
        "$g_is_quick_battle"},
       {}},
      {"quick strings",
       "quick_strings.txt",
       kQuickStrings,
       {"Hello_there", "{s1}_wins", "Tab\ttext"},
       {}},
      {"a byte-order mark stays part of the first variable",
       "variables.txt",
       "\xef\xbb\xbfg_first\ng_second\n",
       {"\xef\xbb\xbfg_first", "g_second"},
       {}},
  };
  return kCases;
}

// The rows include older and newer layouts of the same file under one file name, so the reader has
// to tell them apart from the text itself: sound lines by the version in the header, action lines
// without any header at all.
TEST(IdentifierLists, ReadEveryRecordsIdInFileOrder) {
  for (const Case& c : wellFormedCases()) {
    SCOPED_TRACE(c.what);
    const ListRead read = readList(c.file, c.text);
    // Compares number, order and spelling. The blank lines of kVariables take no index, so "g with
    // blank" must be third. Quick strings take the second field as their id: "qstr_{s1}_wins
    // {s1}_wins" gives "{s1}_wins", while the other record files give the name token with whatever
    // prefix it has.
    EXPECT_EQ(read.ids, c.ids);
    // An exact match with the empty text also rules out progress lines: a reader says nothing when
    // the file is in order.
    EXPECT_EQ(read.console, "");
  }
}

TEST(IdentifierLists, AppendViewsIntoTheText) {
  for (const Case& c : wellFormedCases()) {
    SCOPED_TRACE(c.what);
    Console console;
    std::vector<std::string_view> ids;
    listFile(c.file).read(c.text, console,
                          [&](std::string_view id) { ids.push_back(id); });
    ASSERT_EQ(ids.size(), c.ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      EXPECT_GE(ids[i].data(), c.text.data());
      EXPECT_LE(ids[i].data() + ids[i].size(), c.text.data() + c.text.size());
    }
  }
}

// Faults: the record keeps its place; one warning per malformed line, at
// the line where the fault is found; a count that cannot be read stops the
// reading; the count line is warned about when the records found are not
// as many as it says.
const std::vector<Case>& malformedCases() {
  static const std::vector<Case> kCases = {
      {"an empty count-less file", "variables.txt", "", {}, {}},
      {"only blank lines", "variables.txt", " \n\t\r\n\r\n", {}, {}},
      {"only the header, saying 0", "quick_strings.txt", "0\n", {}, {}},
      {"quick string lines of other shapes",
       "quick_strings.txt",
       "4\nqstr_a A\n<<<<<<<_HEAD\n\nqstr_b B extra words\nqstr_c C\n",
       {"A", "", "", "C"},
       {"3", "5"}},
      {"quick strings fewer than the count",
       "quick_strings.txt",
       "3\nqstr_a A\n",
       {"A"},
       {"1"}},
  };
  return kCases;
}

// Position is what counts in these lists, because an id is found by its index. A record dropped
// for a fault would shift the index of each record after it.
TEST(IdentifierLists, KeepEachFaultyRecordsPlaceAndWarnOncePerLine) {
  for (const Case& c : malformedCases()) {
    SCOPED_TRACE(c.what);
    // Reading has to return normally on each of these texts, including those with counts of 2^31 -
    // 1. Such a count runs into the end of the line or of the file long before it is used up.
    const ListRead read = readList(c.file, c.text);
    EXPECT_EQ(read.ids, c.ids);
    EXPECT_EQ(read.console, warningsAt(c.file, c.warnedLines));
  }
}

// Every prefix, held in storage of exactly its size so that the sanitizers
// catch a read past its end, reads without fault, and reads the whole
// text's ids but for its last one, which the cut may have changed or added.
TEST(IdentifierLists, ReadEveryPrefixWithinItsBytes) {
  for (const std::vector<Case>* cases :
       {&wellFormedCases(), &malformedCases()}) {
    for (const Case& c : *cases) {
      SCOPED_TRACE(c.what);
      const std::vector<std::string> whole = readList(c.file, c.text).ids;
      for (std::size_t size = 0; size <= c.text.size(); ++size) {
        SCOPED_TRACE(testing::Message() << "prefix of " << size);
        const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
        std::copy_n(c.text.data(), size, bytes.get());
        Console console;
        std::vector<std::string_view> ids;
        listFile(c.file).read(std::string_view(bytes.get(), size), console,
                              [&](std::string_view id) { ids.push_back(id); });
        ASSERT_LE(ids.size(), whole.size() + 1);
        for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
          EXPECT_EQ(ids[i], whole[i]) << "id " << i;
        }
      }
    }
  }
}

TEST(IdentifierLists, NameEachListFileWithItsTagAndPrefix) {
  struct Row {
    std::string_view fileName;
    OperandTag tag;
    std::string_view filePrefix;
  };
  constexpr Row kRows[] = {
      {"variables.txt", OperandTag::Variable, ""},
      {"quick_strings.txt", OperandTag::QuickString, ""},
  };
  ASSERT_EQ(std::size(kRows), kListFiles.size());
  for (std::size_t i = 0; i < kListFiles.size(); ++i) {
    SCOPED_TRACE(kRows[i].fileName);
    EXPECT_EQ(kListFiles[i].fileName, kRows[i].fileName);
    EXPECT_EQ(kListFiles[i].tag, kRows[i].tag);
    EXPECT_EQ(kListFiles[i].filePrefix, kRows[i].filePrefix);
    EXPECT_NE(kListFiles[i].read, nullptr);
    EXPECT_EQ(listFileFor(kRows[i].tag), &kListFiles[i]);
  }
  for (const OperandTag tag :
       {OperandTag::Plain, OperandTag::String, OperandTag::Troop,
        OperandTag::MissionTemplate, OperandTag::GameMenu, OperandTag::Script,
        OperandTag::Local, OperandTag::Music, OperandTag::Unrecognized}) {
    EXPECT_EQ(listFileFor(tag), nullptr) << static_cast<int>(tag);
  }
}

} // namespace
} // namespace morvane
