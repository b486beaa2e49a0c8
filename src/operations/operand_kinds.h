// Which operand positions always take one kind of record, so that in a run
// whose blocks carry no object tags a plain number there can be written as
// its record's ID constant; covered by tests/operations/operand_kinds_test.cpp.
#ifndef OPERATIONS_OPERAND_KINDS_H_
#define OPERATIONS_OPERAND_KINDS_H_

#include "operations/name_lists.h"
#include "operations/operation_block.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

/// One operand position that always takes one kind of record (a row of the
/// generated kOperandKindRows).
struct OperandKindRow {
  std::uint32_t opcode = 0;
  std::uint32_t position = 0;         // 0 for the first operand
  OperandTag tag = OperandTag::Plain; // whose list the records are in
  bool zeroMeansNone = false;         // 0 there stands for no record
  std::string_view operation;         // its name, empty where it has none
};

/// One script parameter that always takes one kind of record (a row of the
/// generated kScriptParameterKindRows).
struct ScriptParameterKindRow {
  std::string_view script;    // as scripts.txt names it: no "script_"
  std::uint32_t position = 0; // call_script's operand: 1 the first parameter
  OperandTag tag = OperandTag::Plain;
};

/// What one operand position takes.
struct PositionKind {
  OperandTag tag = OperandTag::Plain; // Plain: no one kind
  bool zeroMeansNone = false;

  bool operator==(const PositionKind&) const = default;
};

/// The opcode number whose operand 0 names the script that the following
/// operands are the parameters of.
inline constexpr std::uint32_t kCallScript = 1;

/// The kinds of the operands of operation `opcode` (the opcode number, flags
/// cleared) by position, up to its last position that takes one kind; empty
/// for an operation with no such position.
std::span<const PositionKind> operandKinds(std::uint32_t opcode);

/// The kinds of the parameters of the script named `script` (as scripts.txt
/// names it) by call_script operand position, whose position 0, the script,
/// takes none; empty for a script with no parameter that takes one kind.
std::span<const PositionKind> scriptParameterKinds(std::string_view script);

/// What `kinds` gives for `position`; no kind past its end.
inline PositionKind kindAt(std::span<const PositionKind> kinds,
                           std::size_t position) {
  return position < kinds.size() ? kinds[position] : PositionKind{};
}

/// True for the tags that a module build puts on object references only
/// when it tags them all: every tag from 4 to 26 but 17 (locals) and 22
/// (quick strings), which, like registers, globals and strings, every build
/// tags.
constexpr bool isObjectTag(std::uint64_t tag) {
  return tag >= 4 && tag <= 26 && tag != 17 && tag != 22;
}

/// True when an operand of `block`, not yet decoded, is a non-negative word
/// with an object tag, read as the decoder reads it; every operation that the
/// block holds counts, whatever its count. Stops at the first.
bool hasObjectTag(const OperationBlock& block);

/// What positional naming needs beyond the name lists, built once per run.
/// A decoder given one writes a plain number at a position that takes one
/// kind of record as that record's bare name (NameList::bareNames).
struct PositionalNaming {
  /// By index in the run's script list: the kinds of that script's
  /// parameters (scriptParameterKinds).
  std::vector<std::span<const PositionKind>> scriptParameters;
};

/// The positional naming of a run whose script list is `scripts`: each
/// script's parameter kinds looked up by its name once.
PositionalNaming buildPositionalNaming(const NameList& scripts);

} // namespace morvane

#endif // OPERATIONS_OPERAND_KINDS_H_
