// Block reading by the count and operand-count tokens, and block writing
// with the try nesting shown by tabs.
#include "operations/operation_block.h"

#include "modfile/byte_scan.h"
#include "modfile/number_text.h"
#include "modfile/text_builder.h"
#include "operations/dataprocess.h"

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

namespace {

// The text of a block's complete operations, as readBlock finds them: the
// line's bytes from the first opcode to the end of the last complete
// operation, and whether every token of them stands one blank after the
// one before.
class BlockText {
public:
  explicit BlockText(std::string_view opcode)
      : first_(opcode.data()), last_(opcode) {}

  // Takes the operation's next token.
  void take(std::string_view token) {
    // Compared as addresses, so that no pointer past a token's text is
    // formed; a gap of one byte is one blank.
    oneRun_ = oneRun_ &&
              address(token.data()) == address(last_.data()) + last_.size() + 1;
    joinedSize_ += 1 + token.size();
    last_ = token;
  }

  // The operation taken so far is complete.
  void completeOperation() {
    complete_ = true;
    completeEnd_ = last_.data() + last_.size();
    completeOneRun_ = oneRun_;
    completeSize_ = joinedSize_;
  }

  // Copies the complete operations into `text`, one blank between tokens.
  void copyInto(std::string& text) const {
    if (!complete_) {
      return;
    }
    const std::string_view span(
        first_, static_cast<std::size_t>(completeEnd_ - first_));
    if (completeOneRun_) {
      text.assign(span);
      return;
    }
    // A hand-edited line with runs of blanks: token by token.
    text.reserve(completeSize_);
    TokenWalker walker(span);
    for (std::string_view token; walker.next(token);) {
      if (!text.empty()) {
        text.push_back(' ');
      }
      text.append(token);
    }
  }

private:
  static std::uintptr_t address(const char* byte) {
    return reinterpret_cast<std::uintptr_t>(byte);
  }

  const char* first_;
  std::string_view last_;
  std::size_t joinedSize_ = last_.size();
  bool oneRun_ = true;
  bool complete_ = false;
  const char* completeEnd_ = nullptr;
  bool completeOneRun_ = true;
  std::size_t completeSize_ = 0;
};

} // namespace

BlockRead readBlock(TokenWalker& tokens, OperationBlock& block) {
  std::string_view token;
  if (!tokens.next(token)) {
    return {0, false};
  }
  block.count = parseInt32(token);
  if (block.count == 0) {
    return {1, true};
  }
  std::string_view opcode;
  if (!tokens.next(opcode)) {
    return {3, true};
  }
  BlockText text(opcode);
  BlockRead result;
  std::size_t taken = 2; // the count and the first opcode
  std::size_t operations = 0;
  for (;;) {
    if (!tokens.next(token)) {
      result = {taken, false};
      break;
    }
    ++taken;
    text.take(token);
    const std::int32_t operandCount = countOf(token);
    if (operandCount < 0) {
      result = {taken + tokens.skipRest(), false};
      break;
    }
    std::size_t operands = 0;
    const auto k = static_cast<std::size_t>(operandCount);
    while (operands < k && tokens.next(token)) {
      text.take(token);
      ++operands;
    }
    taken += operands;
    if (operands < k) {
      result = {taken, false};
      break;
    }
    text.completeOperation();
    ++operations;
    if (block.count > 0 &&
        operations == static_cast<std::size_t>(block.count)) {
      result = {taken, true};
      break;
    }
    if (!tokens.next(opcode)) {
      // The line ran out between two operations: not an error, and the
      // result points past the line as the format's readers expect.
      result = {taken + k + 2, true};
      break;
    }
    ++taken;
    text.take(opcode);
  }
  text.copyInto(block.text);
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

// Room for the rest of a record after a block: its closing texts and
// fields.
constexpr std::size_t kRoomAfterABlock = std::size_t{1} << 16;

// Makes room for a block's `size` bytes of statements and what follows them
// in its record, so that a long block's text grows the output once, to its
// size: a text grown a little past its room would take twice its size.
void reserveForBlock(std::string& out, std::size_t size) {
  if (out.capacity() - out.size() < size + kRoomAfterABlock) {
    out.reserve(out.size() + size + kRoomAfterABlock);
  }
}

// Appends the statements of a block that decodeBlock has not laid out: each
// element as it stands, or through the unquoted-token rule when the block
// was never to be decoded; one statement at a time, the text sized first,
// so that a block of any length takes the room it needs and no more.
void appendStatements(std::string& out, const OperationBlock& block) {
  const bool unquoted = block.count < 0;
  TextBuilder statement;
  std::string element;
  for (const bool writing : {false, true}) {
    std::size_t size = 0;
    TryNesting nesting;
    OperationCursor cursor(block.text);
    Operation operation;
    while (cursor.next(operation)) {
      statement.clear();
      std::string_view name = operation.opcode;
      if (unquoted) {
        element.clear();
        appendUnquoted(element, name);
        name = element;
      }
      appendStatementStart(statement, nesting, name);
      std::string_view operands = operation.operands;
      for (std::size_t i = 0; i < operation.operandCount; ++i) {
        std::string_view operand = takeElement(operands);
        if (unquoted) {
          element.clear();
          appendUnquoted(element, operand);
          operand = element;
        }
        char* text = statement.room(1 + operand.size());
        *text++ = ',';
        statement.commit(copyText(text, operand));
      }
      appendStatementEnd(statement);
      size += statement.text().size();
      if (writing) {
        out.append(statement.text());
      }
    }
    if (!writing) {
      reserveForBlock(out, size);
    }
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
  if (block.decodedWith != nullptr) {
    block.decodedWith->appendStatements(block, out);
  } else if (block.decoded) {
    reserveForBlock(out, block.text.size());
    out.append(block.text);
  } else {
    // Only blocks that are never decoded come here: those of a count below
    // 0, which a real file does not hold.
    appendStatements(out, block);
  }
  out.append("\t]");
}

} // namespace morvane
