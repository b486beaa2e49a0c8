// Operation blocks: reading one from a line's tokens in order and writing
// it as an indented list of statement tuples; covered by
// tests/operations/operation_block_test.cpp.
#ifndef OPERATIONS_OPERATION_BLOCK_H_
#define OPERATIONS_OPERATION_BLOCK_H_

#include "modfile/list_cursor.h"
#include "modfile/text_builder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class BlockDecoding;

/// A block of statements, kept as one text in the file's own layout: for
/// each operation its opcode word, its operand count and its operands, every
/// element separated from the next by one blank, so a block costs nothing
/// beyond its text. No token of a line holds a blank. decodeBlock puts the
/// decoded statements in place of that text, each as appendBlock lays it out,
/// and marks the block decoded, so that writing it is one copy; or, where
/// the decoded texts of every block would be held at once, leaves the text
/// as read and the names it is decoded with, and appendBlock decodes it
/// again as it writes it.
struct OperationBlock {
  std::int32_t count = 0; // the block's count token
  bool decoded = false;   // the text holds the written statements
  /// Set where the block is decoded as it is written, with these names.
  const BlockDecoding* decodedWith = nullptr;
  std::string text; // the operations; empty when there are none

  bool operator==(const OperationBlock&) const = default;
};

/// One operation of a block's text, as views into it.
struct Operation {
  std::string_view opcode; // the opcode word, or its name once decoded
  std::size_t operandCount = 0;
  std::string_view operands; // the operands, separated by blanks
};

/// Walks the operations of a block's text in order.
class OperationCursor {
public:
  explicit OperationCursor(std::string_view text) : text_(text) {}

  /// Sets `operation` to the next operation; false at the end.
  bool next(Operation& operation);

private:
  std::string_view text_;
  std::size_t position_ = 0;
};

/// Takes the element at the front of `elements`, up to the first blank, and
/// drops it and the blank from `elements`.
std::string_view takeElement(std::string_view& elements);

/// What readBlock took from a line's tokens.
struct BlockRead {
  /// Tokens that the block took, the count among them; it may point past
  /// the end of a line that ran out at the boundary between two operations,
  /// and is the rest of the line when the block is malformed.
  std::size_t taken = 0;
  /// False when the line held no count, ended inside an operation, or gave
  /// an operation a negative operand count; the block then keeps the
  /// operations read completely.
  bool wellFormed = true;
};

/// Fills an empty `block` from the tokens that `tokens` gives, the count
/// first (the line may go on past the block). At most `count` operations
/// are read when it is positive, all that the line holds when it is
/// negative. `tokens` is left after the block's last token, or at the end
/// of the line when the block took it all; the block's text is copied from
/// the line, so the tokens are held nowhere.
BlockRead readBlock(TokenWalker& tokens, OperationBlock& block);

/// The tabs before each statement beyond the block's own two: the try
/// nesting, where an else_try or try_end stands one tab out. Extra tabs stop
/// at a hundred: a hostile file of nested openers would otherwise make every
/// line longer than the last, and the output quadratic in size.
class TryNesting {
public:
  /// The extra tabs of the statement named `name`.
  std::size_t tabsFor(std::string_view name);

private:
  std::int64_t depth_ = 0;
  std::int64_t shift_ = 0;
};

/// Appends the start of the written statement named `name`: its tabs, as
/// `nesting` gives them, "(" and the name. Each operand then follows as ","
/// and its text, and appendStatementEnd closes the statement.
void appendStatementStart(TextBuilder& out, TryNesting& nesting,
                          std::string_view name);

/// Appends "),", CR and LF.
void appendStatementEnd(TextBuilder& out);

/// Appends the block's text: a line break, a tab and "[", then one line per
/// operation indented by its try nesting, then a tab and "]"; "[]" when the
/// count is 0. A decoded block holds these lines already. A block with a
/// count below 0 was never decoded, so its elements go through the rule for
/// unquoted tokens.
void appendBlock(std::string& out, const OperationBlock& block);

} // namespace morvane

#endif // OPERATIONS_OPERATION_BLOCK_H_
