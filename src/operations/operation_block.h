// Operation blocks: reading one from a line's tokens and writing it as an
// indented list of statement tuples; covered by
// tests/operations/operation_block_test.cpp.
#ifndef OPERATIONS_OPERATION_BLOCK_H_
#define OPERATIONS_OPERATION_BLOCK_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// A block of statements. Each operation is a list of element texts (element
/// 0 the opcode word, then the operands), as read or as decoded. The texts
/// are stored back to back in one string, so a block costs a few bytes per
/// element beyond its text.
struct OperationBlock {
  std::int32_t count = 0;                  // the block's count token
  std::string text;                        // every element's text in order
  std::vector<std::size_t> elementEnds;    // end of each element in `text`
  std::vector<std::size_t> operationEnds;  // end of each operation in
                                           // `elementEnds`

  std::size_t operationCount() const { return operationEnds.size(); }

  /// How many elements operation `operation` has (at least 1 when read).
  std::size_t elementCount(std::size_t operation) const {
    return operationEnds[operation] - firstElement(operation);
  }

  /// Element `element` of operation `operation`.
  std::string_view element(std::size_t operation, std::size_t element) const {
    const std::size_t index = firstElement(operation) + element;
    const std::size_t start = index == 0 ? 0 : elementEnds[index - 1];
    return std::string_view(text).substr(start, elementEnds[index] - start);
  }

  /// Ends the element whose text was appended to `text` last.
  void endElement() { elementEnds.push_back(text.size()); }

  /// Appends one element.
  void addElement(std::string_view value) {
    text.append(value);
    endElement();
  }

  /// Ends the operation made of the elements added since the last one.
  void endOperation() { operationEnds.push_back(elementEnds.size()); }

  bool operator==(const OperationBlock&) const = default;

private:
  std::size_t firstElement(std::size_t operation) const {
    return operation == 0 ? 0 : operationEnds[operation - 1];
  }
};

/// What readBlock took from a token list.
struct BlockRead {
  /// Tokens that the block took; it may point past the end of a list that
  /// ran out at the boundary between two operations, and is the whole list
  /// when the block is malformed.
  std::size_t taken = 0;
  /// False when the list was empty, ended inside an operation, or gave an
  /// operation a negative operand count; the block then keeps the operations
  /// read completely.
  bool wellFormed = true;
};

/// Fills an empty `block` from `tokens`, whose first token is the count (the
/// list may go on past the block). At most `count` operations are read when
/// it is positive, all that the list holds when it is negative.
BlockRead readBlock(std::span<const std::string_view> tokens,
                    OperationBlock& block);

/// The tokens from position `start` on, empty when `start` is past the end.
std::span<const std::string_view>
tokensFrom(std::span<const std::string_view> tokens, std::size_t start);

/// Appends the block's text: a line break, a tab and "[", then one line per
/// operation indented by its try nesting, then a tab and "]"; "[]" when the
/// count is 0. A block with a count below 0 was never decoded, so its
/// elements go through the rule for unquoted tokens.
void writeBlock(std::string& out, const OperationBlock& block);

} // namespace morvane

#endif // OPERATIONS_OPERATION_BLOCK_H_
