// Cutting a text's lines into parts, and running parts in order.
#include "modfile/line_parts.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// Counts lines apart from the code under test. Text after the last LF is a line, but a closing LF
// opens no further one: "a\nb" has 2, "a\n" has 1 and "" has none.
std::size_t linesIn(std::string_view text) {
  std::size_t lines = 0;
  for (std::size_t at = 0; at < text.size(); ++lines) {
    const std::size_t end = text.find('\n', at);
    at = end == text.npos ? text.size() : end + 1;
  }
  return lines;
}

// A text to cut, the length in lines of a record, which no cut may split, and the highest number
// of parts wanted; 0 parts is treated as 1.
struct CutCase {
  std::string_view text;
  std::size_t linesPerRecord;
  std::size_t parts;
};

// Whatever the text and the part count: the parts are the text in order,
// each but the last ends just after a LF, each begins a record, and the
// line numbers run on.
TEST(CutIntoLineParts, CutsWholeRecordsThatMakeUpTheText) {
  // 40 lines of 0 to 6 letters, so that records differ in size and some lines are empty.
  const std::string many = [] {
    std::string text;
    for (int i = 0; i < 40; ++i) {
      text += std::string(static_cast<std::size_t>(i % 7), 'x') + "\r\n";
    }
    return text;
  }();
  // Among the cases, 40 lines in records of 3 leave a last record of one line, and 40 lines in
  // records of 2 make 20 records, too few to fill 100 parts.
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
      // Compares addresses: each part is a view into the text itself, beginning where the one
      // before it ended.
      EXPECT_EQ(part.text.data(), c.text.data() + joined.size());
      EXPECT_EQ(part.linesBefore, linesBefore);
      EXPECT_EQ(part.lineCount, linesIn(part.text));
      // The 5 lines said to come before the text don't count towards records; the first record
      // begins with the text.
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
  // 11000 bytes in 4 parts are 2750 each, which is 250 lines and falls between records of 2. With
  // 2 lines before the text, the last part follows 2 + 750 lines.
  const std::vector<LinePart> parts = cutIntoLineParts(text, 2, 2, 4);
  ASSERT_EQ(parts.size(), 4u);
  for (const LinePart& part : parts) {
    EXPECT_EQ(part.lineCount, 250u);
  }
  EXPECT_EQ(parts[3].linesBefore, 752u);
}

TEST(RunParts, WithoutARunnerRunsInOrderUpToThePartThatEndsTheRecords) {
  // parts is set but run is left empty, so runParts has to call the parts itself, one after the
  // other.
  PartRunner runner;
  runner.parts = 5;
  std::vector<std::size_t> order;
  Console console;
  runParts(runner, console, 5, [&](std::size_t i, Console& out) {
    order.push_back(i);
    out.out(std::to_string(i));
    // Part 2 ends the records, and here parts 3 and 4 aren't run at all; with threads they would
    // run and just their texts be held back.
    return i != 2;
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(console.outText(), "012");
}

} // namespace
} // namespace morvane
