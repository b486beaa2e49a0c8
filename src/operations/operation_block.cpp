// Block reading by the count and operand-count tokens, and block writing
// with the try nesting shown by tabs.
#include "operations/operation_block.h"

#include "modfile/byte_scan.h"
#include "modfile/number_text.h"
#include "modfile/text_builder.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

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

bool isTryOpener(std::string_view name) {
  return name == "try_begin" || name == "try_for_range" ||
         name == "try_for_range_backwards" || name == "try_for_parties" ||
         name == "try_for_agents";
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

  // Then copy those tokens into the text, sized once, in runs of tokens
  // that follow each other with one blank between.
  if (end == 1) {
    return result;
  }
  std::size_t size = end - 2; // the blanks between the tokens
  for (std::size_t i = 1; i < end; ++i) {
    size += tokens[i].size();
  }
  // Tokens that splitAt cut from one text at blanks lie in order, at least
  // one blank apart, so when they span exactly the size, every gap is one
  // blank and the whole block is one run.
  const std::string_view last = tokens[end - 1];
  if (reinterpret_cast<std::uintptr_t>(last.data()) + last.size() -
          reinterpret_cast<std::uintptr_t>(tokens[1].data()) ==
      size) {
    block.text.assign(tokens[1].data(), size);
    return result;
  }
  block.text.reserve(size);
  const char* runStart = tokens[1].data();
  const char* runEnd = runStart + tokens[1].size();
  for (std::size_t i = 2; i < end; ++i) {
    const std::string_view token = tokens[i];
    // Compared as addresses, so that no pointer past a token's text is
    // formed; a gap of one byte is one blank.
    const bool adjacent = reinterpret_cast<std::uintptr_t>(token.data()) ==
                          reinterpret_cast<std::uintptr_t>(runEnd) + 1;
    if (!adjacent) {
      block.text.append(runStart, runEnd).push_back(' ');
      runStart = token.data();
    }
    runEnd = token.data() + token.size();
  }
  block.text.append(runStart, runEnd);
  return result;
}

std::size_t TryNesting::tabsFor(std::string_view name) {
  constexpr std::int64_t kMaxShift = 100;
  if (isTryOpener(name)) {
    ++depth_;
  } else if (name == "else_try") {
    --shift_;
  } else if (name == "try_end") {
    --shift_;
    --depth_;
  }
  const auto tabs =
      static_cast<std::size_t>(std::clamp<std::int64_t>(shift_, 0, kMaxShift));
  shift_ = depth_;
  return tabs;
}

void appendStatementStart(TextBuilder& out, TryNesting& nesting,
                          std::string_view name) {
  const std::size_t tabs = nesting.tabsFor(name);
  char* text = out.room(tabs + 3 + name.size());
  text = std::fill_n(text, tabs + 2, '\t');
  *text++ = '(';
  out.commit(copyText(text, name));
}

void appendStatementEnd(TextBuilder& out) {
  out.commit(copyText(out.room(4), "),\r\n"));
}

namespace {

// Writes the statements of a block that decodeBlock has not laid out: each
// element as it stands, or through the unquoted-token rule when the block
// was never to be decoded.
void appendStatements(TextBuilder& statements, const OperationBlock& block) {
  const bool unquoted = block.count < 0;
  TryNesting nesting;
  std::string element;
  OperationCursor cursor(block.text);
  Operation operation;
  while (cursor.next(operation)) {
    std::string_view name = operation.opcode;
    if (unquoted) {
      element.clear();
      appendUnquoted(element, name);
      name = element;
    }
    appendStatementStart(statements, nesting, name);
    std::string_view operands = operation.operands;
    for (std::size_t i = 0; i < operation.operandCount; ++i) {
      std::string_view operand = takeElement(operands);
      if (unquoted) {
        element.clear();
        appendUnquoted(element, operand);
        operand = element;
      }
      char* text = statements.room(1 + operand.size());
      *text++ = ',';
      statements.commit(copyText(text, operand));
    }
    appendStatementEnd(statements);
  }
}

} // namespace

void appendBlock(std::string& out, const OperationBlock& block) {
  out.append("\r\n\t[");
  if (block.count == 0) {
    out.push_back(']');
    return;
  }
  out.append("\r\n");
  if (block.decoded) {
    out.append(block.text);
  } else {
    // Only blocks that are never decoded come here: those of a count below
    // 0, which a real file does not hold.
    TextBuilder statements;
    appendStatements(statements, block);
    out.append(statements.text());
  }
  out.append("\t]");
}

} // namespace morvane
