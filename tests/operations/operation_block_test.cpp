/*
 * Checks both directions of an operation block: parsing a line of numbers into operations, and
 * printing a block as an indented statement list. The reading tests run lines through a
 * TokenWalker and readBlock, then compare the stored count, the operations and the two results of
 * the read. The writing tests skip parsing: they build blocks by hand with makeBlock, mostly from
 * operation names instead of numbers, and compare the text that appendBlock adds to a string. The
 * two halves share no state, so a failure in one points at that direction alone.
 */
#include "operations/operation_block.h"
#include "support/test_support.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

struct ReadCase {
  std::string_view line;
  // The count as the line states it, not the number of operations found: "5" alone gives 5 with no
  // operations, and a negative count stays negative.
  std::int32_t count;
  // Each entry is the opcode followed by its operands, without the operand count: "31 2 1 1"
  // becomes {"31", "1", "1"}. Elements stay text, so "007" keeps its zeros.
  std::vector<Elements> operations;
  // Not simply the number of tokens on the line. It stops early when the count is reached, and can
  // exceed the line when the list ends before that: "5" is one token, yet 3 are expected.
  std::size_t taken;
  // False when the line is empty, ends inside an operation or gives a negative operand count.
  // Ending between two operations is still well formed, even if the count asks for more.
  bool wellFormed;
};

// Each case gets its own walker and block, so nothing carries over. The checks are EXPECT, so one
// wrong field does not hide the others, and the trace names the line that failed.
void expectReads(std::span<const ReadCase> cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.line);
    TokenWalker tokens(c.line);
    OperationBlock block;
    const BlockRead read = readBlock(tokens, block);
    EXPECT_EQ(block.count, c.count);
    EXPECT_EQ(operationsOf(block), c.operations);
    EXPECT_EQ(read.taken, c.taken);
    EXPECT_EQ(read.wellFormed, c.wellFormed);
  }
}

TEST(ReadBlock, TakesOperationsByTheirOperandCounts) {
  const ReadCase kCases[] = {
      {"0", 0, {}, 1, true},
      {"0 31 2 1 1", 0, {}, 1, true},
      {"abc 31 0", 0, {}, 1, true},
      {"5", 5, {}, 3, true},
      // The count is reached: what follows on the line is not the block's.
      {"2 1 1 936748722493063168 3 0 5",
       2,
       {{"1", "936748722493063168"}, {"3"}},
       6,
       true},
      // Blanks in runs, as a hand-edited line may hold them, count as one.
      {"2  31 2 1   1 3  0 5", 2, {{"31", "1", "1"}, {"3"}}, 7, true},
      // The list ends between two operations: the count points past it.
      {"3 31 2 1 1 3 0", 3, {{"31", "1", "1"}, {"3"}}, 9, true},
      {"-1 31 2 1 1 3 0 2133 2 4 007",
       -1,
       {{"31", "1", "1"}, {"3"}, {"2133", "4", "007"}},
       15,
       true},
      // Counts take the low 32 bits; an operand count without digits is 0.
      {"4294967297 31 0 3 0", 1, {{"31"}}, 3, true},
      {"1 31 x 7", 1, {{"31"}}, 3, true},
  };
  expectReads(kCases);
}

// An operation cut short is dropped while those before it stay: "2 31 2 1 1 3" ends before the
// second operand count, so only opcode 31 is kept. In these cases taken equals the number of
// tokens on the line, also for the negative operand count, where the 5 after -1 is taken too.
TEST(ReadBlock, KeepsCompleteOperationsOfAMalformedListAndTakesItWhole) {
  const ReadCase kCases[] = {
      {"", 0, {}, 0, false},
      {"1 31", 1, {}, 2, false},
      {"2 31 2 1 1 3", 2, {{"31", "1", "1"}}, 6, false},
      {"2 31 2 1 1 2133 2 4", 2, {{"31", "1", "1"}}, 8, false},
      {"-1 31 2 1 1 2133 3", -1, {{"31", "1", "1"}}, 7, false},
      {"2 31 2 1 1 3 -1 5", 2, {{"31", "1", "1"}}, 8, false},
  };
  expectReads(kCases);
}

struct WriteCase {
  std::string_view name;
  OperationBlock block;
  std::string_view text;
};

// Statements start at two tabs and gain one per open level; else_try and try_end stand one level
// further out than the body they close. else_try leaves the depth as it was, so at depth 0 a later
// try_begin still indents its body, unlike after a stray try_end.
TEST(AppendBlock, IndentsStatementsByTheirTryNesting) {
  const WriteCase kCases[] = {
      {"count 0", makeBlock(0, {}), "\r\n\t[]"},
      {"count without operations", makeBlock(5, {}), "\r\n\t[\r\n\t]"},
      {"else_try between two branches",
       makeBlock(5, {{"try_begin"},
                     {"eq", "reg0", "1"},
                     {"else_try"},
                     {"assign", "reg1", "2"},
                     {"try_end"}}),
       "\r\n\t[\r\n"
       "\t\t(try_begin),\r\n"
       "\t\t\t(eq,reg0,1),\r\n"
       "\t\t(else_try),\r\n"
       "\t\t\t(assign,reg1,2),\r\n"
       "\t\t(try_end),\r\n"
       "\t]"},
      {"nested openers",
       makeBlock(5, {{"try_begin"},
                     {"try_for_range", "reg0", "0", "3"},
                     {"assign", "reg1", "2"},
                     {"try_end"},
                     {"try_end"}}),
       "\r\n\t[\r\n"
       "\t\t(try_begin),\r\n"
       "\t\t\t(try_for_range,reg0,0,3),\r\n"
       "\t\t\t\t(assign,reg1,2),\r\n"
       "\t\t\t(try_end),\r\n"
       "\t\t(try_end),\r\n"
       "\t]"},
      {"the other openers",
       makeBlock(7, {{"try_for_range_backwards", "reg0", "3", "0"},
                     {"try_for_parties", "reg1"},
                     {"try_for_agents", "reg2"},
                     {"assign", "reg3", "1"},
                     {"try_end"},
                     {"try_end"},
                     {"try_end"}}),
       "\r\n\t[\r\n"
       "\t\t(try_for_range_backwards,reg0,3,0),\r\n"
       "\t\t\t(try_for_parties,reg1),\r\n"
       "\t\t\t\t(try_for_agents,reg2),\r\n"
       "\t\t\t\t\t(assign,reg3,1),\r\n"
       "\t\t\t\t(try_end),\r\n"
       "\t\t\t(try_end),\r\n"
       "\t\t(try_end),\r\n"
       "\t]"},
      // A try_end at depth 0 leaves the depth at -1, so the next opener
      // brings it back only to 0.
      {"try_end at depth 0",
       makeBlock(5, {{"try_end"},
                     {"assign", "reg0", "1"},
                     {"try_begin"},
                     {"assign", "reg1", "2"},
                     {"try_end"}}),
       "\r\n\t[\r\n"
       "\t\t(try_end),\r\n"
       "\t\t(assign,reg0,1),\r\n"
       "\t\t(try_begin),\r\n"
       "\t\t(assign,reg1,2),\r\n"
       "\t\t(try_end),\r\n"
       "\t]"},
      {"else_try at depth 0",
       makeBlock(4, {{"else_try"},
                     {"assign", "reg0", "1"},
                     {"try_begin"},
                     {"assign", "reg1", "2"}}),
       "\r\n\t[\r\n"
       "\t\t(else_try),\r\n"
       "\t\t(assign,reg0,1),\r\n"
       "\t\t(try_begin),\r\n"
       "\t\t\t(assign,reg1,2),\r\n"
       "\t]"},
      {"names compared exactly",
       makeBlock(3,
                 {{"neg|try_begin"}, {"Try_begin"}, {"assign", "reg0", "1"}}),
       "\r\n\t[\r\n"
       "\t\t(neg|try_begin),\r\n"
       "\t\t(Try_begin),\r\n"
       "\t\t(assign,reg0,1),\r\n"
       "\t]"},
      // Operands over many bytes.
      {"long operands",
       makeBlock(3, {{"assign", "\":local_12345\"", "\"str_a_long_name\""},
                     {"store_add", "reg10", "reg11", "reg12", "1234567890123"},
                     {"call_script", "\"script_x\"", "", "7"}}),
       "\r\n\t[\r\n"
       "\t\t(assign,\":local_12345\",\"str_a_long_name\"),\r\n"
       "\t\t(store_add,reg10,reg11,reg12,1234567890123),\r\n"
       "\t\t(call_script,\"script_x\",,7),\r\n"
       "\t]"},
      {"an operand decoded empty",
       makeBlock(1, {{"troop_set_slot", "", "1", "2"}}),
       "\r\n\t[\r\n\t\t(troop_set_slot,,1,2),\r\n\t]"},
      // Never decoded: every element goes through the unquoted-token rule.
      {"count below 0",
       makeBlock(-1, {{"31", "1", "1"},
                      {"3"},
                      {"2133", "007", "-010", "+5", "abc", "a\\\"b"}}),
       "\r\n\t[\r\n"
       "\t\t(31,1,1),\r\n"
       "\t\t(3),\r\n"
       "\t\t(2133,7,-10,+5,\"abc\",\"a\\\\\\\"b\"),\r\n"
       "\t]"},
  };
  for (const WriteCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Text already in the string must survive, since appendBlock adds to it and does not replace
    // it.
    std::string out = "before";
    appendBlock(out, c.block);
    EXPECT_EQ(out, "before" + std::string(c.text));
  }
}

// A hostile file could nest openers without end; every statement beyond a
// hundred levels stands a hundred tabs in, so a line costs at most that much.
TEST(AppendBlock, IndentsAtMostAHundredExtraTabs) {
  // With 105 openers and none closed, the last four openers and the statement after them lie
  // deeper than the limit of 100.
  std::vector<Elements> operations(105, Elements{"try_begin"});
  operations.push_back({"eq", "reg0", "1"});
  std::string out;
  // The count matches the list: 105 openers and one eq.
  appendBlock(out, makeBlock(106, operations));
  std::string expected = "\r\n\t[\r\n";
  for (std::size_t level = 0; level < 105; ++level) {
    // Two base tabs plus the capped level: level 100 gives 102 tabs, and levels 101 to 104 give
    // 102 as well. The explicit template argument keeps std::min from being given two different
    // types.
    expected.append(2 + std::min<std::size_t>(level, 100), '\t');
    expected.append("(try_begin),\r\n");
  }
  // The eq stands at depth 105 but gets the same 102 tabs. No try_end lines are added for the open
  // levels; the closing bracket follows directly at one tab.
  expected.append(102, '\t').append("(eq,reg0,1),\r\n\t]");
  EXPECT_EQ(out, expected);
}

} // namespace
} // namespace morvane
