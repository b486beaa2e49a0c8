/*
 * Takes conversation texts through the converter's stages and checks what each leaves behind:
 * load() parses lines into records.dialogs and reports on the console, decode() rewrites those
 * records in place, and written() turns them into module text. A fixture test shares one record
 * set, console and flag writer between these calls, so they must run in that order, and a test
 * that loads more than once uses a fresh console for each load. Two tests outside the fixture
 * cover the cutting of id suffixes and the loading of a text split into parts.
 */
#include "converters/dialogs.h"
#include "converters/file_kinds.h"
#include "support/expected_console.h"
#include "support/expected_frames.h"
#include "support/flag_values.h"
#include "support/part_loading.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

constexpr const ExpectedFrame& kFrame = kExpectedDialogsFrame;

// The console text expected after a load: the start of the progress line, then `rest`. An empty
// `rest` stands for a load that stopped quietly and left that line open.
std::string loaded(std::string_view rest) {
  return concat({loadingStart("conversation.txt"), rest});
}

// `line` counts from the top of the file with both header lines included, so the first dialog is
// line "3".
std::string warning(std::string_view line) {
  return warningLine("conversation.txt", line);
}

// The names that a written dialogs file may use: dialog states, operations and
// operand forms.
constexpr std::string_view kNames =
    "dialogs,anyone,plyr,party_tpl,repeat_for_factions,repeat_for_parties,"
    "repeat_for_troops,repeat_for_100,repeat_for_1000,auto_proceed,"
    "multi_line,other,eq,assign,reg0,reg1";

// State for one run over one text. GoogleTest builds a new fixture for each test, so records,
// console output and flags don't carry over from one test to the next, though they do between the
// loads inside a test.
class Dialogs : public testing::Test {
protected:
  LoadStatus load(std::string_view text) {
    return loadDialogsText(text, console, records.dialogs);
  }
  // Works on what load() left in the records: a partner is still the file's word, such as "4095",
  // before this call and an expression, such as "anyone", after it. Tests of the raw fields must
  // therefore look at them first.
  void decode() { decodeKind(FileKindId::Dialogs, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::Dialogs, records, flags, console, kNames,
                         texts);
  }

  ModuleSet records;
  Console console;
  FlagWriter flags; // as read, unless a test sets words
};

TEST_F(Dialogs, ConvertsEachLineToOneDialog) {
  ASSERT_EQ(
      load("dialogsfile version 2\n"
           "3\n"
           "dlga_start:close_window.1 69631 0 0 Hello_there 0 0 "
           "NO_VOICEOVER\n"
           "dlga_close_window.2:talk 4095 7 1 31 2 72057594037927936 1 "
           "Say_\"hi\" 9 1 2133 2 72057594037927937 5 voice_hello unused\n"
           "dlga_lone 0 0 0 Alone 0 0 NO_VOICEOVER\n"),
      LoadStatus::Loaded);
  ASSERT_EQ(records.dialogs.size(), 3u);
  decode();

  // The second dialog shows how a block is read: in "7 1 31 2 72057594037927936 1" the 7 doesn't
  // reach the module, 1 is the number of operations, 31 becomes eq, 2 is its operand count, and
  // the operands 2^56 and 1 become reg0 and 1. The 9 before the consequences is dropped likewise,
  // and so is the token after the voice-over. An id without ":" gives a dialog without an output
  // state.
  const std::string expected = concat(
      {kFrame.opening, kFrame.banner,
       "[anyone|plyr,\"start\",\r\n\t[],\r\n"
       "    \"Hello_there\",\"close_window\",\r\n\t[]],\r\n",
       kFrame.banner,
       "[anyone,\"close_window\",\r\n\t[\r\n\t\t(eq,reg0,1),\r\n\t],\r\n"
       "    \"Say_\\\"hi\\\"\",\"talk\",\r\n"
       "\t[\r\n\t\t(assign,reg1,5),\r\n\t],\"voice_hello\"],\r\n",
       kFrame.banner, "[0,\"lone\",\r\n\t[],\r\n    \"Alone\",\r\n\t[]],\r\n",
       kFrame.closing});
  EXPECT_EQ(written({"start", "close_window", "Say_\"hi\"", "talk",
                     "voice_hello", "lone"}),
            expected);
  // The notice continues the progress line, as loading meets the line.
  EXPECT_EQ(console.outText(),
            concat({loaded(kVoiceOverNoticeText), "\n", doneLine(),
                    writingStart("module_dialogs.py"), doneLine()}));
}

// The second header line needn't be a number: "h2" loads without a warning, which lets the other
// tests use the same short header.
TEST_F(Dialogs, HeaderLinesOnlyGiveTheBareFrame) {
  ASSERT_EQ(load("h1\nh2\n"), LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  EXPECT_EQ(written(), concat({kFrame.opening, kFrame.closing}));
}

// Both header lines are required. With fewer, the load returns Ended after a format error, and it
// must not wait for a key.
TEST_F(Dialogs, FileShorterThanItsHeaderEndsTheRun) {
  for (const std::string_view text : {"", "h1"}) {
    SCOPED_TRACE(text);
    // The console gathers the output of successive calls, so without a new one the second text
    // would be compared with both outputs.
    console = Console();
    EXPECT_EQ(load(text), LoadStatus::Ended);
    EXPECT_EQ(console.outText(), loaded(formatErrorLine("conversation.txt")));
    EXPECT_EQ(console.keyWaits(), 0);
  }
}

// Two blanks count as a blank line. The load still returns Loaded, but the dialog after that line
// is not read and the done text is missing, so the status alone doesn't show the early stop.
TEST_F(Dialogs, BlankLineEndsTheDialogsWithoutDone) {
  ASSERT_EQ(load("h1\nh2\n"
                 "dlga_a:b 0 0 0 A 0 0 NO_VOICEOVER\n"
                 "  \n"
                 "dlga_c:d 0 0 0 C 0 0 NO_VOICEOVER\n"),
            LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), loaded(""));
  ASSERT_EQ(records.dialogs.size(), 1u);
  EXPECT_EQ(records.dialogs[0].inputState, "a");
}

// The id's pieces at ":" lose a final "." and digits, which only keep
// compiled ids apart; a "." inside a state's name stays.
TEST_F(Dialogs, StatesAreCutFromTheDialogId) {
  struct Case {
    std::string_view id;
    std::string_view inputState;
    std::string_view outputState;
  };
  // The prefix is cut by length, not by content: five characters go whatever they are, so
  // "xxxxxstate" gives "state" and the shorter "abc" gives an empty state. An output state needs
  // exactly two pieces: "dlga_a:b:c" has three and gets none. The suffix needs digits up to the
  // end of the piece, so "a.1x" and "b." stay whole.
  constexpr Case kCases[] = {
      {"dlga_start", "start", ""},
      {"dlga_a:b:c", "a", ""},
      {"dlga_start:close_window.1", "start", "close_window"},
      {"dlga_increase_2.2_response_0:increase_2.2_response_1.12",
       "increase_2.2_response_0", "increase_2.2_response_1"},
      {"dlga_a.12:b.3", "a", "b"},
      {"dlga_a.b:c.d", "a.b", "c.d"},
      {"dlga_a.1x:b.", "a.1x", "b."},
      {"dlga_.1:x", "", "x"},
      {"xxxxxstate:next", "state", "next"},
      {"abc:next", "", "next"},
      {"abcd\"ef:x", "ef", "x"},
  };
  std::string text = "h1\nh2\n";
  for (const Case& c : kCases) {
    text.append(c.id).append(" 0 0 0 T 0 0 NO_VOICEOVER\n");
  }
  ASSERT_EQ(load(text), LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  ASSERT_EQ(records.dialogs.size(), std::size(kCases));
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].id);
    EXPECT_EQ(records.dialogs[i].inputState, kCases[i].inputState);
    EXPECT_EQ(records.dialogs[i].outputState, kCases[i].outputState);
  }
  decode();
  // The unusual states must also survive writing: those listed here have to appear as whole
  // literals in a module that Python accepts.
  written({"ef", "increase_2.2_response_0", "increase_2.2_response_1", "a.1x",
           "b."});
}

TEST_F(Dialogs, PartnerWordBecomesADialogStateExpression) {
  struct Case {
    std::string_view word;
    std::string_view expression;
  };
  // The low twelve bits come first, written even when they are 0, with 4095 as anyone; party_tpl
  // alone goes before them. A name is written when all its bits are set, so overlapping names pile
  // up: 12288 is 0x3000 and holds factions (0x1000), parties (0x2000) and troops (0x3000). The
  // bits from 20 up become the argument of other(), so 3145735, or 0x300007, is 7|other(3). Bits
  // above the 32nd are dropped: 4294967301 is 2^32 + 5 and gives 5.
  constexpr Case kCases[] = {
      {"4095", "anyone"},
      {"0", "0"},
      {"12288", "0|repeat_for_factions|repeat_for_parties|repeat_for_troops"},
      {"20480", "0|repeat_for_factions|repeat_for_100|repeat_for_1000"},
      {"32768", "0|0x8000"},
      {"36864", "0|repeat_for_factions|0x8000"},
      {"98304", "0|0x8000|plyr"},
      {"1048576", "0|other(1)"},
      {"69631", "anyone|plyr"},
      {"131077", "party_tpl|5"},
      {"786432", "0|auto_proceed|multi_line"},
      {"3145735", "7|other(3)"},
      {"4294967301", "5"},
      {"-1", "party_tpl|anyone|repeat_for_factions|repeat_for_parties|"
             "repeat_for_troops|repeat_for_100|repeat_for_1000|0x8000|plyr|"
             "auto_proceed|multi_line|other(4095)"},
  };
  std::string text = "h1\nh2\n";
  for (const Case& c : kCases) {
    text.append("dlga_a:b ").append(c.word).append(" 0 0 T 0 0 NO_VOICEOVER\n");
  }
  ASSERT_EQ(load(text), LoadStatus::Loaded);
  ASSERT_EQ(records.dialogs.size(), std::size(kCases));
  decode();
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].word);
    EXPECT_EQ(records.dialogs[i].partner, kCases[i].expression);
  }
  written();
}

// The partner expressions are written as ever; the names mode defines the
// names among their pieces in the constants module, and only those.
TEST_F(Dialogs, DefinesThePartnerPiecesWrittenInTheNamesMode) {
  WordSink sink;
  // decode() takes no flag writer, so the definitions reach the sink through written(), and the
  // sink is read after that call.
  flags = namesModeFlags(sink);
  ASSERT_EQ(load("h1\nh2\n"
                 "dlga_a:b 69631 0 0 T 0 0 NO_VOICEOVER\n"
                 "dlga_a:b 135173 0 0 T 0 0 NO_VOICEOVER\n"
                 "dlga_a:b 798720 0 0 T 0 0 NO_VOICEOVER\n"
                 "dlga_a:b 1048583 0 0 T 0 0 NO_VOICEOVER\n"
                 "dlga_a:b 20479 0 0 T 0 0 NO_VOICEOVER\n"),
            LoadStatus::Loaded);
  decode();
  const std::string text = written();
  const std::string_view rest =
      ",\"a\",\r\n\t[],\r\n    \"T\",\"b\",\r\n\t[]],\r\n";
  EXPECT_EQ(text,
            concat({kFrame.opening, kFrame.banner, "[anyone|plyr", rest,
                    kFrame.banner, "[party_tpl|5|repeat_for_factions", rest,
                    kFrame.banner,
                    "[0|repeat_for_factions|repeat_for_parties|"
                    "repeat_for_troops|auto_proceed|multi_line",
                    rest, kFrame.banner, "[7|other(1)", rest, kFrame.banner,
                    "[anyone|repeat_for_100", rest, kFrame.closing}));
  std::vector<Definition> defined = sink.definitions();
  // The order in which names reach the sink is not part of the check, so they are sorted before
  // the comparison.
  std::sort(defined.begin(), defined.end(),
            [](const Definition& left, const Definition& right) {
              return left.name < right.name;
            });
  // The whole list is compared, so a surplus name fails as well as a lacking one. other(1) is a
  // call with an argument and adds no entry. The overlapping repeat names do no harm:
  // 4096|8192|12288 is 12288 again.
  EXPECT_EQ(defined, (std::vector<Definition>{{"anyone", "4095"},
                                              {"auto_proceed", "262144"},
                                              {"multi_line", "524288"},
                                              {"party_tpl", "131072"},
                                              {"plyr", "65536"},
                                              {"repeat_for_100", "16384"},
                                              {"repeat_for_factions", "4096"},
                                              {"repeat_for_parties", "8192"},
                                              {"repeat_for_troops", "12288"}}));
  // Closes the circle: evaluated with the collected definitions, the written expressions must give
  // back the five words that were loaded. For example, party_tpl|5|repeat_for_factions is 131072 +
  // 5 + 4096, which is 135173.
  EXPECT_EQ(flagValues(text, sink.definitions(), "[d[0] for d in dialogs]\n"),
            "[69631, 135173, 798720, 1048583, 20479]\n");
}

// Each line breaks off at a different place: after the id, inside the condition header, before the
// consequences, before the voice-over, inside an operand list, and after an operation code. A line
// gives one warning however much it lacks, and the next line is read as usual.
TEST_F(Dialogs, ShortLinesAreWarnedAndKept) {
  ASSERT_EQ(load("h1\nh2\n"
                 "dlga_a:b\n"
                 "dlga_a:b 4095 0\n"
                 "dlga_a:b 4095 0 0 Text\n"
                 "dlga_a:b 4095 0 0 Text 0 0\n"
                 ":\n"
                 "dlga_a:b 4095 0 2 31 2 1\n"
                 "dlga_a:b 4095 0 0 Text 0 1 31\n"
                 "dlga_last:b 0 0 0 T 0 0 NO_VOICEOVER\n"),
            LoadStatus::Loaded);
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warning("3"), warning("4"), warning("5"), warning("6"),
                     warning("7"), warning("8"), warning("9"), doneLine()})));
  // Short lines keep their place among the records, so index 7 is the complete last line. Whatever
  // stood before the break is kept, as the partner of index 1 and the texts of indexes 2 and 3
  // show.
  ASSERT_EQ(records.dialogs.size(), 8u);
  EXPECT_EQ(records.dialogs[0].inputState, "a");
  EXPECT_EQ(records.dialogs[0].outputState, "b");
  EXPECT_EQ(records.dialogs[1].partner, "4095");
  EXPECT_EQ(records.dialogs[2].text, "Text");
  EXPECT_EQ(records.dialogs[3].text, "Text");
  EXPECT_EQ(records.dialogs[4].inputState, "");
  EXPECT_EQ(records.dialogs[7].inputState, "last");

  // Half-filled records must still decode and give a module that Python accepts.
  decode();
  written();
}

// An older file's lines end after the consequence block, in a blank: no
// voice-over, so no notice, no element and no warning, and the same record
// as a version-2 line whose voice-over is NO_VOICEOVER.
TEST_F(Dialogs, OlderFormatLinesHaveNoVoiceOver) {
  // The header decides, not the tokens: under version 1 the final voice_not_read is ignored, with
  // neither a notice nor a warning.
  ASSERT_EQ(load("dialogsfile version 1\n"
                 "3\n"
                 "dlga_start:talk 69631 0 0 Hello 0 1 2133 2 "
                 "72057594037927937 5 \n"
                 "dlga_talk:close_window.1 4095 0 0 Bye 0 0 \n"
                 "dlga_talk:end 4095 0 0 Text 0 0 voice_not_read\n"),
            LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), loaded(doneLine()));

  ModuleSet version2;
  Console console2;
  ASSERT_EQ(loadDialogsText("dialogsfile version 2\n"
                            "3\n"
                            "dlga_start:talk 69631 0 0 Hello 0 1 2133 2 "
                            "72057594037927937 5 NO_VOICEOVER \n"
                            "dlga_talk:close_window.1 4095 0 0 Bye 0 0 "
                            "NO_VOICEOVER \n"
                            "dlga_talk:end 4095 0 0 Text 0 0 NO_VOICEOVER\n",
                            console2, version2.dialogs),
            LoadStatus::Loaded);
  // This has to come before decode(), which rewrites the partners in `records` and leaves those in
  // `version2` as read.
  EXPECT_EQ(records.dialogs, version2.dialogs);

  decode();
  const std::string expected = concat(
      {kFrame.opening, kFrame.banner,
       "[anyone|plyr,\"start\",\r\n\t[],\r\n    \"Hello\",\"talk\",\r\n"
       "\t[\r\n\t\t(assign,reg1,5),\r\n\t]],\r\n",
       kFrame.banner,
       "[anyone,\"talk\",\r\n\t[],\r\n    \"Bye\",\"close_window\",\r\n"
       "\t[]],\r\n",
       kFrame.banner,
       "[anyone,\"talk\",\r\n\t[],\r\n    \"Text\",\"end\",\r\n\t[]],\r\n",
       kFrame.closing});
  EXPECT_EQ(
      written({"start", "talk", "Hello", "Bye", "close_window", "Text", "end"}),
      expected);
}

// A version-2 line still needs its voice-over token.
TEST_F(Dialogs, VersionTwoLineWithoutItsVoiceOverIsWarned) {
  // The version must match as a whole: "version 11" begins like "version 1" but doesn't get its
  // leniency, and neither does a header of another form.
  for (const std::string_view header :
       {"dialogsfile version 2", "dialogsfile version 11", "other"}) {
    SCOPED_TRACE(header);
    resetRecords(records);
    console = Console();
    ASSERT_EQ(load(concat({header, "\n1\ndlga_a:b 4095 0 0 Text 0 0 \n"})),
              LoadStatus::Loaded);
    EXPECT_EQ(console.outText(), loaded(concat({warning("3"), doneLine()})));
    ASSERT_EQ(records.dialogs.size(), 1u);
    EXPECT_EQ(records.dialogs[0].voiceOver, "");
  }
}

struct PieceCase {
  std::string_view piece;
  std::string_view state;
};

// One suffix is cut, not a chain of them: "a.1.2" gives "a.1". At least one digit must follow the
// dot, so "start." is unchanged, while ".5" is all suffix and leaves nothing.
TEST(WithoutUniquenessSuffix, CutsOnlyAFinalDotAndDigits) {
  constexpr PieceCase kCases[] = {
      {"close_window.1", "close_window"},
      {"close_window.123", "close_window"},
      {"increase_2.2_response_0", "increase_2.2_response_0"},
      {"a.1.2", "a.1"},
      {"start", "start"},
      {"start.", "start."},
      {"v1", "v1"},
      {".5", ""},
      {"", ""},
  };
  for (const PieceCase& c : kCases) {
    SCOPED_TRACE(c.piece);
    EXPECT_EQ(withoutUniquenessSuffix(c.piece), c.state);
  }
}

// Each line is a dialog wherever the parts are cut: warnings and notices
// keep their order and line numbers, and a blank line ends the dialogs,
// without "完成", in any part.
TEST(LoadDialogsText, LoadsTheSameInParts) {
  // Fixes the form with a thread count, which the comparison helper needs to vary the number of
  // parts.
  const auto load = [](std::string_view text, Console& console,
                       std::vector<DialogRecord>& dialogs, unsigned threads) {
    return loadDialogsText(text, console, dialogs, threads);
  };
  // Mixes what could go wrong at a cut: LF, CR LF and CR CR LF line ends, lines that are warned,
  // and a voice-over that gives a notice.
  const std::string_view dialogs =
      "dlga_start:talk 69631 0 0 Hello 0 1 2133 2 72057594037927937 5 "
      "NO_VOICEOVER\r\n"
      "dlga_a:b 4095 0\n"
      "dlga_talk:end 4095 0 0 Text 0 0 voice_file\n"
      "dlga_a:b 4095 0 2 31 2 1\n"
      "dlga_last:b 0 0 0 T 0 0 NO_VOICEOVER\r\r\n";
  // The endings cover a text that just stops, a blank line with a dialog behind it that must stay
  // unread, blank lines alone, and a last line without a line break.
  for (const std::string_view end :
       {"", "\ndlga_x:y 0 0 0 T 0 0 NO_VOICEOVER\n", " \n\n",
        "dlga_x:y 0 0 0 T 0 0 voice"}) {
    SCOPED_TRACE(end);
    for (const std::string_view header :
         {"dialogsfile version 2\n", "dialogsfile version 1\n"}) {
      expectSameLoadingInParts<DialogRecord>(
          concat({header, "7\n", dialogs, end}), load);
    }
  }
}

} // namespace
} // namespace morvane
