// The operand decoder: an operation's numbers become a statement's text;
// covered by tests/operations/dataprocess_test.cpp.
#ifndef OPERATIONS_DATAPROCESS_H_
#define OPERATIONS_DATAPROCESS_H_

#include "modfile/text_builder.h"
#include "operations/name_lists.h"
#include "operations/operand_kinds.h"
#include "operations/operation_block.h"
#include "platform/console.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// An operand word: bit 63 the sign (a negative word is written as its value),
// bits 56 to 62 the tag, bits 0 to 55 the index field, read as a signed
// 56-bit number for the numbered forms and, for the forms that name a
// record, as an unsigned 32-bit list index in bits 0 to 31.
inline constexpr int kTagShift = 56;
inline constexpr std::uint64_t kTagMask = 0x7f;
inline constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << 56) - 1;
inline constexpr std::uint64_t kIndexSignBit = std::uint64_t{1} << 55;
inline constexpr int kHighestTag = 26;
static_assert(kHighestTag + 1 == kTagCount, "one form per tag");

// The module system's common header names the registers reg0 to reg63 and
// reg65; a written file that uses another needs it defined.
inline constexpr std::int64_t kHighestNamedRegister = 63;
inline constexpr std::int64_t kRegisterNamedToo = 65;

// An opcode word: of its low 32 bits, bit 31 negates the operation, bit 30
// ors it with the next one, bits 0 to 29 are the opcode number.
inline constexpr std::uint32_t kNegateFlag = 0x80000000u;
inline constexpr std::uint32_t kThisOrNextFlag = 0x40000000u;
inline constexpr std::uint32_t kOpcodeMask = 0x3fffffffu;

/// How the blocks of a run keep their decoded statements: in their texts
/// while those stay within a budget, and past it not at all, each block
/// decoded again as it is written, with the run's names and, where it is
/// on, positional naming. It must outlive the blocks that name it.
class BlockDecoding {
public:
  /// Decoded texts of up to `budget` bytes in all are kept.
  BlockDecoding(const NameLists& names, const PositionalNaming* positional,
                std::size_t budget)
      : names_(names), positional_(positional), budget_(budget) {}
  BlockDecoding(const BlockDecoding&) = delete;
  BlockDecoding& operator=(const BlockDecoding&) = delete;

  /// Whether `bytes` more of statements may be kept: true while the texts
  /// kept so far, these with them, stay within the budget. Any thread may
  /// ask; a decoder asks for room for many blocks at a time (see
  /// Decoder::keeps), since every thread asking for every block would wait
  /// on this one counter.
  bool keeps(std::size_t bytes) {
    return kept_.fetch_add(bytes) + bytes <= budget_;
  }

  /// The room a decoder asks for at once: a 64th of the budget, at most
  /// 256 KiB, so that the room left unused in the decoders at the end is
  /// a small part of it.
  std::size_t roomAsked() const {
    return std::min<std::size_t>(budget_ / 64, std::size_t{1} << 18);
  }

  /// Appends the decoded statements of `block` to `out`, as decodeBlock
  /// would have put them in its text; its reports go nowhere, since its
  /// decoding printed them.
  void appendStatements(const OperationBlock& block, std::string& out) const;

private:
  const NameLists& names_;
  const PositionalNaming* positional_;
  const std::size_t budget_;
  std::atomic<std::size_t> kept_{0};
};

/// Decodes operation blocks with the run's names, reporting unknown opcodes
/// and indexes outside their lists on its console. Each task that decodes
/// has its own; it keeps its scratch texts from block to block.
class Decoder {
public:
  /// With `positional`, a plain number at an operand position that takes one
  /// kind of record is written as that record's bare name where its list
  /// has one; without, every operand is decoded by its tag alone.
  Decoder(const NameLists& names, Console& console,
          const PositionalNaming* positional = nullptr)
      : names_(names), console_(&console), positional_(positional) {}
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  /// The numbers of the registers above those the common header names that
  /// the operands decoded so far use.
  const std::set<std::int64_t>& highRegisters() const { return highRegisters_; }

  /// Which of the registers 0 to 63 and 65 the operands decoded so far use.
  const std::bitset<kHighestNamedRegister + 3>& namedRegisters() const {
    return namedRegisters_;
  }

  /// Which named operations the statements decoded so far use, by opcode
  /// number; and whether any was negated or or-ed with the next.
  const std::vector<bool>& usedOpcodes() const { return usedOpcodes_; }
  bool usedNegate() const { return usedNegate_; }
  bool usedThisOrNext() const { return usedThisOrNext_; }

  /// Reports on `console` from now on: a worker's decoder keeps its scratch
  /// from task to task, each task printing on its own console.
  void reportTo(Console& console) { console_ = &console; }

  /// Appends the decoded opcode word: its name with "neg|" and
  /// "this_or_next|" as its flags say, or, for a number without a name, the
  /// value in decimal after reporting it on the console.
  void appendOpcode(TextBuilder& out, std::int64_t value);

  /// Appends the decoded operand: a register, a local, a tag expression, a
  /// quoted record name or a decimal number. An index outside a list that
  /// reports it is reported (with a key wait) and written as the operand's
  /// decimal value.
  void appendOperand(TextBuilder& out, std::int64_t value);

  /// Decodes the operation at the front of `operations`, a block's text, and
  /// drops it from there: appends to `out` its statement as appendBlock lays
  /// it out, with the tabs of `nesting`, the opcode word as a name and each
  /// operand as its text, or with positional naming as its bare name.
  void decodeOperation(std::string_view& operations, TryNesting& nesting,
                       TextBuilder& out);

  /// Appends the statements of `operations`, a block's text, as
  /// decodeBlock lays them out.
  void appendStatements(std::string_view operations, TextBuilder& out);

  /// Decodes every operation of a block whose count is positive, in place,
  /// into its written statements; a block with a count of 0 or less keeps
  /// its numbers as read. After keepDecodedWithin, a block whose statements
  /// `decoding` does not keep keeps its text and is decoded again as it is
  /// written; its reports and the names it uses are the same.
  void decodeBlock(OperationBlock& block);

  /// Makes the blocks that this decoder decodes from now on keep their
  /// statements as `decoding` says.
  void keepDecodedWithin(BlockDecoding& decoding) {
    decoding_ = &decoding;
    room_ = 0;
  }

  /// The tags of the lists whose bare names this decoder has written, so
  /// that the module files it decoded for import their ID files.
  const std::bitset<kTagCount>& bareNamedTags() const { return bareNamedTags_; }

  /// The lists named bare since the last call, which starts them afresh.
  std::bitset<kTagCount> takeBareNamedTags() {
    const std::bitset<kTagCount> taken = bareNamedTags_;
    bareNamedTags_.reset();
    return taken;
  }

private:
  void reportIndexOutOfRange(int reportLine, std::int64_t index);
  void appendOperandsByPosition(std::string_view& operands,
                                std::int32_t operandCount, std::uint32_t opcode,
                                TextBuilder& out);
  bool appendBareName(TextBuilder& out, PositionKind kind, std::int64_t value);
  // Whether a block's `bytes` of statements are kept: from the room this
  // decoder was given, else from more room asked of `decoding_`.
  bool keeps(std::size_t bytes);

  const NameLists& names_;
  Console* console_;
  const PositionalNaming* positional_; // null: positional naming is off
  std::bitset<kTagCount> bareNamedTags_;
  std::set<std::int64_t> highRegisters_;
  std::bitset<kHighestNamedRegister + 3> namedRegisters_; // 0 to 63, and 65
  std::vector<bool> usedOpcodes_;
  bool usedNegate_ = false;
  bool usedThisOrNext_ = false;
  TextBuilder opcode_;  // the opcode's text, which decides the statement's tabs
  TextBuilder decoded_; // a block's statements before the block takes them
  BlockDecoding* decoding_ = nullptr;
  std::size_t room_ = 0; // of the budget of `decoding_`, not yet used
};

} // namespace morvane

#endif // OPERATIONS_DATAPROCESS_H_
