// Cutting a text's lines into parts, and running parts in order.
#include "modfile/line_parts.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// A count made apart from the code under test. A last line without a LF counts and an empty text
// has none: for one\ntwo\nthree, at moves from 0 to 4, 8 and 13, which gives 3.
std::size_t linesIn(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const std::size_t end = text.find('\n', at);
    at = end == text.npos ? text.size() : end + 1;
  }
  return lines;
}

// parts is an upper limit: a text of few records may give fewer, and 0 is taken as 1.
struct CutCase {
  std::string_view text;
  std::size_t linesPerRecord;
  std::size_t parts;
};

// Whatever the text and the part count: the parts are the text in order,
// each but the last ends just after a LF, each begins a record, and the
// line numbers run on.
TEST(CutIntoLineParts, CutsWholeRecordsThatMakeUpTheText) {
  const std::string many = [] {
    std::string text;
    // Lines of 0 to 6 letters make the lines uneven in bytes, and 40 is no multiple of 3, so
    // records of three lines end in a short one.
    for (int i = 0; i < 40; ++i) {
      text += std::string(static_cast<std::size_t>(i % 7), 'x') + "\r\n";
    }
    return text;
  }();
  const CutCase kCases[] = {
      {"", 1, 4},
      {"a", 1, 4},
      {"a\n", 2, 4},
      {"\n\n\n", 1, 8},
      {"one\ntwo\nthree", 1, 2},
      {"one\ntwo\nthree", 2, 3},
      {"a long first line\nb\nc\nd\n", 2, 4},
      {many, 1, 7},
      {many, 2, 7},
      {many, 3, 5},
      {many, 2, 1},
      {many, 1, 0},
      {many, 2, 100},
  };
  for (const CutCase& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "'" << c.text << "' in records of " << c.linesPerRecord
                 << ", " << c.parts << " parts");
    const std::vector<LinePart> parts =
        cutIntoLineParts(c.text, 5, c.linesPerRecord, c.parts);
    ASSERT_FALSE(parts.empty());
    EXPECT_LE(parts.size(), std::max<std::size_t>(c.parts, 1));
    std::string joined;
    std::size_t linesBefore = 5;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const LinePart& part = parts[i];
      // Compares addresses, not bytes: the parts must be views into c.text that follow one another
      // without a gap.
      EXPECT_EQ(part.text.data(), c.text.data() + joined.size());
      EXPECT_EQ(part.linesBefore, linesBefore);
      EXPECT_EQ(part.lineCount, linesIn(part.text));
      // The 5 lines said to come before the text are taken off first, so that a remainder of 0
      // means the part starts on a record's first line.
      EXPECT_EQ((part.linesBefore - 5) % c.linesPerRecord, 0u);
      if (i + 1 < parts.size()) {
        EXPECT_FALSE(part.text.empty());
        EXPECT_EQ(part.text.back(), '\n');
      }
      joined += part.text;
      linesBefore += part.lineCount;
    }
    EXPECT_EQ(joined, c.text);
  }
}

TEST(CutIntoLineParts, SharesTheBytesOut) {
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    text += "0123456789\n";
  }
  // 1000 lines of 11 bytes are 11000 bytes, so 2750 for each part, or 250 lines. The last part
  // then has 2 + 3 * 250 = 752 lines before it.
  const std::vector<LinePart> parts = cutIntoLineParts(text, 2, 2, 4);
  ASSERT_EQ(parts.size(), 4u);
  for (const LinePart& part : parts) {
    EXPECT_EQ(part.lineCount, 250u);
  }
  EXPECT_EQ(parts[3].linesBefore, 752u);
}

// Parts of two-line records on threads: every part loads into its own
// places, and a part that fills fewer ends the records there, its texts
// the last shown.
TEST(LoadLinesInParts, LoadsEachPartIntoItsPlacesUpToThePartThatEnds) {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text += std::to_string(i) + "\nx\n";
  }
  for (const unsigned threads : {1u, 4u}) {
    for (const int ending : {-1, 25}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, end " << ending);
      // Stands there before the call and must stay in front of the loaded records.
      std::vector<int> records = {-7};
      Console console;
      const bool whole = loadLinesInParts(
          text, 3, 2, threads, console, records,
          [&](LineReader& lines, std::span<int> places, Console& out) {
            std::size_t at = 0;
            std::string_view line;
            while (lines.next(line) && lines.next(line)) {
              const int value = (static_cast<int>(lines.lineNumber()) - 5) / 2;
              if (value == ending) {
                break;
              }
              out.out(std::to_string(value));
              out.out(",");
              places[at++] = value;
            }
            return at;
          });
      // No value equals -1, so all 40 records load; with 25, records 0 to 24 stay and nothing from
      // later ones may show.
      const int count = ending < 0 ? 40 : ending;
      std::vector<int> expected = {-7};
      std::string shown;
      for (int i = 0; i < count; ++i) {
        expected.push_back(i);
        shown += std::to_string(i) + ",";
      }
      EXPECT_EQ(whole, ending < 0);
      EXPECT_EQ(records, expected);
      EXPECT_EQ(console.outText(), shown);
    }
  }
}

} // namespace
} // namespace morvane
