/*
 * Mission template text is loaded into records, decoded and written as a Python module, and both
 * the module and the console text are compared with exact expectations. Decoding comes between
 * loading and writing where triggers hold operations; tests without any may write straight away.
 * The loader is line based, so the cases separate two kinds of damage: a line that is present but
 * short is warned about and its template kept, while a file that stops inside a template ends the
 * run and that template is dropped. Tests that loop over cases reset the records and the console
 * each time, since the fixture shares them.
 */
#include "converters/file_kinds.h"
#include "converters/mission_templates.h"
#include "support/expected_console.h"
#include "support/expected_frames.h"
#include "support/flag_values.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// The opening and the closing appear once per file, and the banner stands before each template, so
// a file without templates is the opening followed directly by the closing.
constexpr const ExpectedFrame& kFrame = kExpectedMissionTemplatesFrame;

// The line break is added here because the expected text is compared with the whole console
// output.
const std::string kUnexpectedEnding = concat({kUnexpectedEndingText, "\n"});
const std::string kUnexpectedEmptyLine =
    concat({kUnexpectedEmptyLineText, "\n"});

std::string loaded(std::string_view rest) {
  return concat({loadingStart("mission_templates.txt"), rest});
}

// The console text of a load without warnings; whatever a later step prints follows it.
const std::string kLoadedDone = loaded(doneLine());

std::string warning(std::string_view line) {
  return warningLine("mission_templates.txt", line);
}

// The names that a written mission-templates file may use: operations and
// operand forms.
constexpr std::string_view kNames =
    "mission_templates,eq,reg0,set_jump_mission";

class MissionTemplates : public testing::Test {
protected:
  // Returns the status instead of asserting it, because some tests expect Ended rather than
  // Loaded.
  LoadStatus load(std::string_view text) {
    return loadMissionTemplatesText(text, console, records.missionTemplates);
  }
  // Works in place on the loaded records, so it must run after load() and before written() for
  // operations to appear by name.
  void decode() { decodeKind(FileKindId::MissionTemplates, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::MissionTemplates, records, flags, console,
                         names, texts);
  }

  ModuleSet records;
  Console console;
  FlagWriter flags;                        // as read, unless a test sets words
  std::string names = std::string(kNames); // what the file may use
};

// Trigger lines are split as read, not cleaned: a quote or backslash in them
// is escaped once, when written.
TEST_F(MissionTemplates, ConvertsTemplatesWithEntriesAndTriggers) {
  // Two lines here look like headers but are not: xmst_skipped does not begin with mst_, and
  // mst_not_a_header sits right after a description, where the line is passed over unread. Leading
  // spaces before mst_arena do no harm. The first entry shares a line with the entry count, so "2
  // 0 1 2 3 4 5 6 7" means two entries, the first being 0 to 7. With no entries, the trigger count
  // follows on the same line, as in "0 3". The last line has no line break and still counts.
  ASSERT_EQ(load("missionsfile version 1\n"
                 " 3\n"
                 "mst_town_default town_default 69 0\n"
                 "Default_town_visit\n"
                 "the line after the description is not read\n"
                 "0 3\n"
                 "0.000000 0.000000 100000000.000000 0 0\n"
                 "1.0 0 0 1 31 2 72057594037927936 1 0\n"
                 "2.0 0 0 0 1 1911 1 792633534417207297\n"
                 "\n"
                 "not a template line\n"
                 "xmst_skipped too\n"
                 "  mst_arena arena 1 2\n"
                 "Arena\n"
                 "\n"
                 "2 0 1 2 3 4 5 6 7\n"
                 "10 11 12 13 14 15\n"
                 "1\n"
                 "-2.0 \"x\\ 0 0 0\n"
                 "mst_plain plain 0 0\n"
                 "Plain\n"
                 "mst_not_a_header\n"
                 "1 5 6 007 8 9 0\n"
                 "0"),
            LoadStatus::Loaded);
  ASSERT_EQ(records.missionTemplates.size(), 3u);
  decode();

  // In "1.0 0 0 1 31 2 ... 1 0" the three intervals are followed by one condition, operation 31
  // with two operands, and then by zero consequences. An empty block is written as [] on its own
  // line, a filled one over several lines. The entry value 007 comes out as 7.
  const std::string expected =
      concat({kFrame.opening, kFrame.banner,
              "(\r\n"
              "\"town_default\",69,0,\r\n"
              "\"Default_town_visit\",\r\n"
              "     [],\r\n"
              "     [\r\n"
              "(0.000000,0.000000,100000000.000000,\r\n\t[],\r\n\t[]),\r\n"
              "(1.0,0,0,\r\n\t[\r\n\t\t(eq,reg0,1),\r\n\t],\r\n\t[]),\r\n"
              "(2.0,0,0,\r\n\t[],\r\n"
              "\t[\r\n\t\t(set_jump_mission,\"mt_arena\"),\r\n\t]),\r\n"
              "    ]\r\n"
              "  ),\r\n",
              kFrame.banner,
              "(\r\n"
              "\"arena\",1,2,\r\n"
              "\"Arena\",\r\n"
              "     [(0,1,2,3,4,[6,7,]),\r\n"
              "     (10,11,12,13,14,[]),\r\n"
              "     ],\r\n"
              "     [\r\n"
              "(-2.0,\"\\\"x\\\\\",0,\r\n\t[],\r\n\t[]),\r\n"
              "    ]\r\n"
              "  ),\r\n",
              kFrame.banner,
              "(\r\n"
              "\"plain\",0,0,\r\n"
              "\"Plain\",\r\n"
              "     [(5,6,7,8,9,[]),\r\n"
              "     ],\r\n"
              "     [\r\n"
              "    ]\r\n"
              "  ),\r\n",
              kFrame.closing});
  // The interval that is no number is listed here by its plain value, a quote, an x and a
  // backslash; the module holds it with the quote and the backslash escaped.
  EXPECT_EQ(
      written({"town_default", "Default_town_visit", "mt_arena", "\"x\\"}),
      expected);
  // Decoding prints nothing, so the writing message follows directly on the load.
  EXPECT_EQ(console.outText(),
            concat({kLoadedDone, writingStart("module_mission_templates.py"),
                    doneLine()}));
}

TEST_F(MissionTemplates, WritesFlagsTypesAndEventsAsWordsInTheNamesMode) {
  WordSink sink;
  flags = namesModeFlags(sink);
  // Each word the writer may produce here has to be added, since the shared list has just the
  // operations and operand forms.
  names = concat({kNames, ",mtf_battle_mode,mtf_commit_casualties,",
                  "mtf_no_blood,mtf_synch_inventory,charge,mtef_attackers,",
                  "mtef_leader_only,mtef_team_1,af_castle_lord,",
                  "aif_start_alarmed,mtef_visitor_source,mtef_team_0,",
                  "ti_before_mission_start,ti_once"});
  // Header flags and a type; an entry with a team, an alias of bits and a
  // module-level alias, a group number; zeros. Events at the check and the
  // rearm interval, ti_once only there, and never a delay. A flag no name
  // covers and the type -1.
  ASSERT_EQ(load("missionsfile version 1\n 2\n"
                 "mst_lead lead 65810 8\nLead\n\n"
                 "2 0 9856 268435727 19 5 0\n"
                 "1 4112 0 0 1 0\n"
                 "3\n"
                 "-19.000000 0.000000 100000000.000000 0 0\n"
                 "1.000000 0.000000 -19.000000 0 0\n"
                 "100000000.000000 -40.000000 0.000000 0 0\n"
                 "mst_plain plain 4 -1\nPlain\n\n0 0\n"),
            LoadStatus::Loaded);
  decode();
  const std::string text = written();
  // Position decides whether a number becomes a word: 100000000.000000 is ti_once as the third
  // interval but stays a number as the first, and -40.000000 stays a number as the delay. Bits
  // without a name are joined on as a number, so 19 becomes aif_start_alarmed|3.
  EXPECT_EQ(text,
            concat({kFrame.opening, kFrame.banner,
                    "(\r\n\"lead\",mtf_battle_mode|mtf_commit_casualties|"
                    "mtf_no_blood|mtf_synch_inventory,charge,\r\n"
                    "\"Lead\",\r\n"
                    "     [(0,mtef_attackers|mtef_leader_only|mtef_team_1,"
                    "af_castle_lord,aif_start_alarmed|3,5,[]),\r\n"
                    "     (1,mtef_visitor_source|mtef_team_0,0,0,1,[]),\r\n"
                    "     ],\r\n"
                    "     [\r\n"
                    "(ti_before_mission_start,0.000000,ti_once,\r\n"
                    "\t[],\r\n\t[]),\r\n"
                    "(1.000000,0.000000,ti_before_mission_start,\r\n"
                    "\t[],\r\n\t[]),\r\n"
                    "(100000000.000000,-40.000000,0.000000,\r\n"
                    "\t[],\r\n\t[]),\r\n"
                    "    ]\r\n"
                    "  ),\r\n",
                    kFrame.banner,
                    "(\r\n\"plain\",4,-1,\r\n\"Plain\",\r\n"
                    "     [],\r\n     [\r\n    ]\r\n  ),\r\n",
                    kFrame.closing}));
  // The slices pick out the header flags and type, three entry fields and the three trigger
  // intervals. Their values must equal the numbers loaded, which proves that the words add up:
  // aif_start_alarmed|3 is 19 again.
  EXPECT_EQ(flagValues(text, sink.definitions(),
                       "[m[1:3] for m in mission_templates]\n"
                       "[e[1:4] for e in mission_templates[0][4]]\n"
                       "[t[:3] for t in mission_templates[0][5]]\n"),
            "[(65810, 8), (4, -1)]\n"
            "[(9856, 268435727, 19), (4112, 0, 0)]\n"
            "[(-19.0, 0.0, 100000000.0), (1.0, 0.0, -19.0), "
            "(100000000.0, -40.0, 0.0)]\n");
}

TEST_F(MissionTemplates, HeaderLinesOnlyGiveTheBareFrame) {
  // The content of the two header lines does not matter, but both must be there: "h1" alone is a
  // format error in the next test.
  ASSERT_EQ(load("h1\nh2\n"), LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), kLoadedDone);
  EXPECT_EQ(written(), concat({kFrame.opening, kFrame.closing}));
}

// A complete template comes first and stays in the list; the second one is
// cut short.
TEST_F(MissionTemplates, FileEndingInsideATemplateEndsTheRun) {
  struct Case {
    std::string_view text;
    std::string message;
  };
  // The message depends on what was due when the text ran out. A missing description, unread line,
  // count line or further entry gives the unexpected ending; a missing trigger line gives the
  // unexpected empty line. In the case with "0 2", two triggers are announced and one follows, so
  // the second one is missing.
  const Case kCases[] = {
      {"", formatErrorLine("mission_templates.txt")},
      {"h1", formatErrorLine("mission_templates.txt")},
      {"h1\nh2\nmst_a a 0 0\nA\n-\n0 0\nmst_b b 0 0\n", kUnexpectedEnding},
      {"h1\nh2\nmst_a a 0 0\nA\n-\n0 0\nmst_b b 0 0\nB\n", kUnexpectedEnding},
      {"h1\nh2\nmst_a a 0 0\nA\n-\n0 0\nmst_b b 0 0\nB\n-\n",
       kUnexpectedEnding},
      {"h1\nh2\nmst_a a 0 0\nA\n-\n0 0\nmst_b b 0 0\nB\n-\n2 0 1 2 3 4 5\n",
       kUnexpectedEnding},
      {"h1\nh2\nmst_a a 0 0\nA\n-\n0 0\nmst_b b 0 0\nB\n-\n1 0 1 2 3 4 5",
       kUnexpectedEnding},
      {"h1\nh2\nmst_a a 0 0\nA\n-\n0 0\nmst_b b 0 0\nB\n-\n0 2\n1 0 0 0 0\n",
       kUnexpectedEmptyLine},
      {"h1\nh2\nmst_a a 0 0\nA\n-\n0 0\nmst_b b 0 0\nB\n-\n2 0 1 2 3 4 5\n"
       "0 1 2 3 4 5\n3\n1 0 0 0 0\n",
       kUnexpectedEmptyLine},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    resetRecords(records);
    console = Console();
    EXPECT_EQ(load(c.text), LoadStatus::Ended);
    EXPECT_EQ(console.outText(), loaded(c.message));
    // The run ends without waiting for a key.
    EXPECT_EQ(console.keyWaits(), 0);
    // The cases with too few header lines contain no template and must leave the list empty. In
    // the others mst_a stays, and the unfinished mst_b is not added.
    if (c.text.find("mst_a") != std::string_view::npos) {
      ASSERT_EQ(records.missionTemplates.size(), 1u);
      EXPECT_EQ(records.missionTemplates[0].name, "a");
    } else {
      EXPECT_TRUE(records.missionTemplates.empty());
    }
  }
}

// Token 5 of an entry is never kept or written, so an entry that ends after
// its fifth value is whole; only one that lacks a value is warned, and the
// value it lacks is written as 0.
TEST_F(MissionTemplates, EntryKeepsItsFiveValuesAndTheTokensAfterToken5) {
  struct Case {
    std::string_view entry;
    std::string_view written;
    bool warned;
  };
  constexpr Case kCases[] = {
      {"0 1 2 3 4", "(0,1,2,3,4,[]),", false},
      {"0 1 2 3 4 5", "(0,1,2,3,4,[]),", false},
      {"0 1 2 3 4 5 6 7", "(0,1,2,3,4,[6,7,]),", false},
      {"0 1 2 3", "(0,1,2,3,0,[]),", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry);
    resetRecords(records);
    console = Console();
    ASSERT_EQ(load(concat({"h1\nh2\nmst_a a 0 0\nA\n-\n1 ", c.entry, "\n0\n"})),
              LoadStatus::Loaded);
    EXPECT_EQ(console.outText(),
              loaded(concat({c.warned ? warning("6") : "", doneLine()})));
    // There are no triggers, so the records can be written without decoding.
    EXPECT_EQ(
        written(),
        concat({kFrame.opening, kFrame.banner,
                "(\r\n\"a\",0,0,\r\n\"A\",\r\n     [", c.written,
                "\r\n     ],\r\n     [\r\n    ]\r\n  ),\r\n", kFrame.closing}));
  }
}

// Each malformed body is warned once, at its line, and kept; the template
// after it is read as usual.
TEST_F(MissionTemplates, MalformedBodiesAreWarnedAndKept) {
  struct Case {
    std::string_view body;
    std::string_view line;
  };
  constexpr Case kCases[] = {
      {"mst_b b 0\nB\n-\n0 0\n", "3"},
      {"mst_b\nB\n-\n0 0\n", "3"},
      {"mst_b b 0 0\n\n-\n0 0\n", "4"},
      {"mst_b b 0 0\nB\n-\n\n", "6"},
      {"mst_b b 0 0\nB\n-\n0\n", "6"},
      {"mst_b b 0 0\nB\n-\n1 0 1 2 3\n0\n", "6"},
      {"mst_b b 0 0\nB\n-\n2 0 1 2 3 4 5\n9 9\n0\n", "7"},
      {"mst_b b 0 0\nB\n-\n0 1\n1.0 2.0\n", "7"},
      {"mst_b b 0 0\nB\n-\n0 1\n\n", "7"},
      {"mst_b b 0 0\nB\n-\n0 1\n1 0 0 2 31 2 5\n", "7"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.body);
    resetRecords(records);
    console = Console();
    // The whole template behind the body shows that the loader has used up exactly the damaged
    // lines: had it taken one too many or too few, z would not be the second record.
    ASSERT_EQ(load(concat({"h1\nh2\n", c.body, "mst_z z 0 0\nZ\n-\n0 0\n"})),
              LoadStatus::Loaded);
    EXPECT_EQ(console.outText(), loaded(concat({warning(c.line), doneLine()})));
    ASSERT_EQ(records.missionTemplates.size(), 2u);
    EXPECT_EQ(records.missionTemplates[1].name, "z");
    // Damaged records must also pass through decoding and writing. The returned text is not
    // compared, but written() still checks the module it makes.
    decode();
    written();
  }
}

} // namespace
} // namespace morvane
