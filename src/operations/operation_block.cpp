// Block reading by the count and operand-count tokens, and block writing
// with the try nesting shown by tabs.
#include "operations/operation_block.h"

#include <algorithm>

#include "modfile/number_text.h"

namespace morvane {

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
  // First find the operations that the list holds completely, so that the
  // block's text and offsets are allocated once, at their final size.
  BlockRead result;
  std::size_t operations = 0;
  std::size_t elements = 0;
  std::size_t textSize = 0;
  std::size_t p = 1; // position of the next operation's opcode token
  for (;;) {
    if (p + 1 >= n) {
      result = {n, false};
      break;
    }
    const std::int32_t operandCount = parseInt32(tokens[p + 1]);
    if (operandCount < 0) {
      result = {n, false};
      break;
    }
    const auto k = static_cast<std::size_t>(operandCount);
    if (p + 1 + k >= n) {
      result = {n, false};
      break;
    }
    textSize += tokens[p].size();
    for (std::size_t i = 0; i < k; ++i) {
      textSize += tokens[p + 2 + i].size();
    }
    elements += k + 1;
    ++operations;
    if (block.count > 0 &&
        operations == static_cast<std::size_t>(block.count)) {
      result = {p + k + 2, true};
      break;
    }
    p += k + 2;
    if (p >= n) {
      // The list ran out between two operations: not an error, and the
      // result points past the list as the format's readers expect.
      result = {p + k + 2, true};
      break;
    }
  }

  // Then copy the tokens into the text, sized once.
  const std::size_t textStart = block.text.size();
  block.text.resize(textStart + textSize);
  block.elementEnds.reserve(block.elementEnds.size() + elements);
  block.operationEnds.reserve(block.operationEnds.size() + operations);
  char* const text = block.text.data();
  std::size_t end = textStart;
  const auto copyElement = [&](std::string_view token) {
    std::copy(token.begin(), token.end(), text + end);
    end += token.size();
    block.elementEnds.push_back(end);
  };
  p = 1;
  for (std::size_t op = 0; op < operations; ++op) {
    const auto k = static_cast<std::size_t>(parseInt32(tokens[p + 1]));
    copyElement(tokens[p]);
    for (std::size_t i = 0; i < k; ++i) {
      copyElement(tokens[p + 2 + i]);
    }
    block.endOperation();
    p += k + 2;
  }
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

} // namespace

void writeBlock(std::string& out, const OperationBlock& block) {
  out.append("\r\n\t[");
  if (block.count == 0) {
    out.push_back(']');
    return;
  }
  out.append("\r\n");
  const bool decoded = block.count > 0;
  std::int64_t depth = 0;
  std::int64_t shift = 0;
  for (std::size_t op = 0; op < block.operationCount(); ++op) {
    const std::string_view name = block.element(op, 0);
    if (isTryOpener(name)) {
      ++depth;
    } else if (name == "else_try") {
      --shift;
    } else if (name == "try_end") {
      --shift;
      --depth;
    }
    for (std::int64_t tab = 0; tab < shift && tab < kMaxShift; ++tab) {
      out.push_back('\t');
    }
    out.append("\t\t(");
    const std::size_t elements = block.elementCount(op);
    for (std::size_t e = 0; e < elements; ++e) {
      if (e > 0) {
        out.push_back(',');
      }
      if (decoded) {
        out.append(block.element(op, e));
      } else {
        appendUnquoted(out, block.element(op, e));
      }
    }
    out.append("),\r\n");
    shift = depth;
  }
  out.append("\t]");
}

} // namespace morvane
