// Block reading by the count and operand-count tokens, and block writing
// with the try nesting shown by tabs.
#include "operations/operation_block.h"

#include "modfile/byte_scan.h"
#include "modfile/number_text.h"
#include "modfile/text_builder.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace morvane {
namespace {

// The end of the element that starts at `start`: the next blank or the end.
std::size_t elementEnd(std::string_view text, std::size_t start) {
  return findByte(text, start, ' ');
}

// A count token as parseInt32 reads it; nearly always one digit.
std::int32_t countOf(std::string_view token) {
  if (token.size() == 1 && token[0] >= '0' && token[0] <= '9') {
    return token[0] - '0';
  }
  return parseInt32(token);
}

std::size_t operandCountOf(std::string_view token) {
  const std::int32_t count = countOf(token);
  assert(count >= 0 && "readBlock keeps no negative operand count");
  return static_cast<std::size_t>(count);
}

std::string_view slice(std::string_view text, std::size_t start,
                       std::size_t end) {
  return start < end ? text.substr(start, end - start) : std::string_view();
}

} // namespace

bool OperationCursor::next(Operation& operation) {
  if (position_ >= text_.size()) {
    return false;
  }
  const std::size_t opcodeEnd = elementEnd(text_, position_);
  operation.opcode = slice(text_, position_, opcodeEnd);
  const std::size_t countEnd = elementEnd(text_, opcodeEnd + 1);
  operation.operandCount =
      operandCountOf(slice(text_, opcodeEnd + 1, countEnd));
  // The last operand ends at the blank that ends the count-th operand.
  std::size_t operandsEnd = countEnd;
  if (operation.operandCount > 0) {
    operandsEnd = findNthByte(text_, countEnd + 1, operation.operandCount, ' ');
  }
  operation.operands = slice(text_, countEnd + 1, operandsEnd);
  position_ = operandsEnd + 1;
  return true;
}

std::string_view takeElement(std::string_view& elements) {
  const std::size_t end = elementEnd(elements, 0);
  const std::string_view element = elements.substr(0, end);
  elements.remove_prefix(std::min(end + 1, elements.size()));
  return element;
}

std::span<const std::string_view>
tokensFrom(std::span<const std::string_view> tokens, std::size_t start) {
  return start < tokens.size() ? tokens.subspan(start)
                               : std::span<const std::string_view>();
}

BlockRead readBlock(std::span<const std::string_view> tokens,
                    OperationBlock& block) {
  const std::size_t n = tokens.size();
  if (n == 0) {
    return {0, false};
  }
  block.count = parseInt32(tokens[0]);
  if (block.count == 0) {
    return {1, true};
  }
  if (n == 1) {
    return {3, true};
  }
  // First find the operations that the list holds completely: tokens 1 up
  // to `end`.
  BlockRead result;
  std::size_t operations = 0;
  std::size_t end = 1;
  for (;;) {
    if (end + 1 >= n) {
      result = {n, false};
      break;
    }
    const std::int32_t operandCount = countOf(tokens[end + 1]);
    if (operandCount < 0) {
      result = {n, false};
      break;
    }
    const auto k = static_cast<std::size_t>(operandCount);
    if (end + 1 + k >= n) {
      result = {n, false};
      break;
    }
    end += k + 2;
    ++operations;
    if (block.count > 0 &&
        operations == static_cast<std::size_t>(block.count)) {
      result = {end, true};
      break;
    }
    if (end >= n) {
      // The list ran out between two operations: not an error, and the
      // result points past the list as the format's readers expect.
      result = {end + k + 2, true};
      break;
    }
  }

  // Then copy those tokens into the text, sized once. Tokens that follow
  // each other in their line with one blank between are copied as one run:
  // usually the whole block is one.
  if (end == 1) {
    return result;
  }
  std::size_t size = end - 2; // the blanks between the tokens
  for (std::size_t i = 1; i < end; ++i) {
    size += tokens[i].size();
  }
  block.text.reserve(size);
  const char* runStart = tokens[1].data();
  const char* runEnd = runStart + tokens[1].size();
  for (std::size_t i = 2; i < end; ++i) {
    const std::string_view token = tokens[i];
    // Compared as addresses: the tokens may come from different texts, and
    // a pointer past a token's text must not be formed.
    const bool adjacent = reinterpret_cast<std::uintptr_t>(token.data()) ==
                          reinterpret_cast<std::uintptr_t>(runEnd) + 1;
    if (!adjacent || *runEnd != ' ') {
      block.text.append(runStart, runEnd).push_back(' ');
      runStart = token.data();
    }
    runEnd = token.data() + token.size();
  }
  block.text.append(runStart, runEnd);
  return result;
}

namespace {

// Extra tabs stop here: a hostile file of nested openers would otherwise
// make every line longer than the last, and the output quadratic in size.
constexpr std::int64_t kMaxShift = 100;

bool isTryOpener(std::string_view name) {
  return name == "try_begin" || name == "try_for_range" ||
         name == "try_for_range_backwards" || name == "try_for_parties" ||
         name == "try_for_agents";
}

// The tabs before each statement beyond the block's own two: the try
// nesting, where an else_try or try_end stands one tab out.
class TryNesting {
public:
  /// The extra tabs of the statement named `name`.
  std::size_t tabsFor(std::string_view name) {
    if (isTryOpener(name)) {
      ++depth_;
    } else if (name == "else_try") {
      --shift_;
    } else if (name == "try_end") {
      --shift_;
      --depth_;
    }
    const auto tabs = static_cast<std::size_t>(
        std::clamp<std::int64_t>(shift_, 0, kMaxShift));
    shift_ = depth_;
    return tabs;
  }

private:
  std::int64_t depth_ = 0;
  std::int64_t shift_ = 0;
};

// Copies the `count` operands at `in` (count at least 1) to `out`, a comma
// in place of each blank between two of them; `in` ends up at the blank
// after the last, or at `end`. Eight bytes at a time: the bytes of a word
// are stored whole, so `out` needs room for eight bytes beyond the copy.
char* copyOperands(const char*& in, const char* end, std::size_t count,
                   char* out) {
  constexpr std::uint64_t kBlankToComma = ',' - ' ';
  while (end - in >= 8) {
    const std::uint64_t word = loadEight(in);
    std::uint64_t blanks = bytesEqualTo(word, ' ');
    const auto inWord =
        static_cast<std::size_t>(((blanks >> 7) * 0x0101010101010101) >> 56);
    const std::uint64_t commas = word + (blanks >> 7) * kBlankToComma;
    std::memcpy(out, &commas, 8);
    if (inWord >= count) {
      for (; count > 1; --count) {
        blanks &= blanks - 1;
      }
      const auto length =
          static_cast<std::size_t>(std::countr_zero(blanks)) / 8;
      in += length;
      return out + length;
    }
    count -= inWord;
    in += 8;
    out += 8;
  }
  for (; in < end; ++in) {
    if (*in == ' ' && --count == 0) {
      break;
    }
    *out++ = *in == ' ' ? ',' : *in;
  }
  return out;
}

// Writes the statements of a block that was never decoded: each element
// goes through the unquoted-token rule.
void writeUndecoded(TextBuilder& statements, const OperationBlock& block) {
  TryNesting nesting;
  std::string elements;
  OperationCursor cursor(block.text);
  Operation operation;
  while (cursor.next(operation)) {
    const std::size_t tabs = nesting.tabsFor(operation.opcode);
    elements.clear();
    appendUnquoted(elements, operation.opcode);
    std::string_view operands = operation.operands;
    for (std::size_t i = 0; i < operation.operandCount; ++i) {
      elements.push_back(',');
      appendUnquoted(elements, takeElement(operands));
    }
    char* line = statements.room(tabs + elements.size() + 7);
    line = std::fill_n(line, tabs + 2, '\t');
    *line++ = '(';
    line = copyText(line, elements);
    statements.commit(copyText(line, "),\r\n"));
  }
}

// Writes the statements of a decoded block, walking its text once.
void writeDecoded(TextBuilder& statements, std::string_view text) {
  TryNesting nesting;
  const char* position = text.data();
  const char* const end = position + text.size();
  while (position < end) {
    const std::string_view rest(position,
                                static_cast<std::size_t>(end - position));
    const std::size_t nameEnd = findByte(rest, 0, ' ');
    const std::string_view name = rest.substr(0, nameEnd);
    const std::size_t countEnd = findByte(rest, nameEnd + 1, ' ');
    const std::size_t count =
        operandCountOf(slice(rest, nameEnd + 1, countEnd));
    const std::size_t tabs = nesting.tabsFor(name);
    // Tabs, "\t\t(", the name, the operands with commas, "),\r\n"; the
    // operands are at most the rest of the text, and their copy may store
    // eight bytes more.
    char* line = statements.room(tabs + rest.size() + 16);
    line = std::fill_n(line, tabs + 2, '\t');
    *line++ = '(';
    line = copyText(line, name);
    position += countEnd; // the blank after the count, or the end
    if (count > 0) {
      *line++ = ',';
      if (position < end) {
        ++position;
        line = copyOperands(position, end, count, line);
      }
    }
    statements.commit(copyText(line, "),\r\n"));
    if (position < end) {
      ++position; // the blank before the next operation
    }
  }
}

} // namespace

void writeBlock(std::string& out, const OperationBlock& block) {
  out.append("\r\n\t[");
  if (block.count == 0) {
    out.push_back(']');
    return;
  }
  out.append("\r\n");
  // The statements are built in a scratch text that stays from block to
  // block (the run has one thread), each with one check for room.
  static TextBuilder statements;
  statements.clear();
  if (block.count > 0) {
    writeDecoded(statements, block.text);
  } else {
    writeUndecoded(statements, block);
  }
  out.append(statements.text());
  out.append("\t]");
}

} // namespace morvane
