// The kinds of operand positions and script parameters, looked up in tables
// that the compiler builds from the generated rows, and the scan for object
// tags.
#include "operations/operand_kinds.h"

#include "modfile/number_text.h"
#include "operations/dataprocess.h"
#include "operations/operand_kind_rows.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

namespace morvane {
namespace {

// One past the highest position of either table.
constexpr std::size_t kPositionLimit = [] {
  std::uint32_t highest = 0;
  for (const OperandKindRow& row : kOperandKindRows) {
    highest = std::max(highest, row.position);
  }
  for (const ScriptParameterKindRow& row : kScriptParameterKindRows) {
    highest = std::max(highest, row.position);
  }
  return std::size_t{highest} + 1;
}();

// The kinds of one operation's or one script's positions, up to the last
// position that takes one kind.
struct PositionKinds {
  std::array<PositionKind, kPositionLimit> kinds{};
  std::size_t count = 0;
};

constexpr bool isBefore(const OperandKindRow& a, const OperandKindRow& b) {
  return a.opcode != b.opcode ? a.opcode < b.opcode : a.position < b.position;
}

constexpr bool isBefore(const ScriptParameterKindRow& a,
                        const ScriptParameterKindRow& b) {
  return a.script != b.script ? a.script < b.script : a.position < b.position;
}

// Ascending, so each key is listed once and each opcode's or script's rows
// stand together in position order.
template <typename Row, std::size_t count>
constexpr bool isStrictlyAscending(const Row (&rows)[count]) {
  for (std::size_t i = 1; i < count; ++i) {
    if (!isBefore(rows[i - 1], rows[i])) {
      return false;
    }
  }
  return true;
}
static_assert(isStrictlyAscending(kOperandKindRows));
static_assert(isStrictlyAscending(kScriptParameterKindRows));

// How many groups of consecutive rows have the same key.
template <typename Row, typename Key, std::size_t count>
constexpr std::size_t groupCount(const Row (&rows)[count], Key Row::*key) {
  std::size_t groups = 0;
  for (std::size_t i = 0; i < count; ++i) {
    groups += i == 0 || rows[i].*key != rows[i - 1].*key ? 1 : 0;
  }
  return groups;
}

constexpr std::size_t kOperationCount =
    groupCount(kOperandKindRows, &OperandKindRow::opcode);
constexpr std::size_t kScriptCount =
    groupCount(kScriptParameterKindRows, &ScriptParameterKindRow::script);

// The positions of each operation that has rows, in opcode order.
constexpr std::array<PositionKinds, kOperationCount> kOperationKinds = [] {
  std::array<PositionKinds, kOperationCount> operations{};
  std::size_t slot = 0;
  for (std::size_t i = 0; i < std::size(kOperandKindRows); ++i) {
    const OperandKindRow& row = kOperandKindRows[i];
    if (i > 0 && row.opcode != kOperandKindRows[i - 1].opcode) {
      ++slot;
    }
    operations[slot].kinds[row.position] = {row.tag, row.zeroMeansNone};
    operations[slot].count = std::size_t{row.position} + 1;
  }
  return operations;
}();

constexpr std::size_t kOpcodeLimit =
    std::size_t{std::end(kOperandKindRows)[-1].opcode} + 1;

// By opcode number: 1 + the operation's place in kOperationKinds, or 0.
constexpr std::array<std::uint16_t, kOpcodeLimit> kSlotByOpcode = [] {
  std::array<std::uint16_t, kOpcodeLimit> slots{};
  std::size_t slot = 0;
  for (std::size_t i = 0; i < std::size(kOperandKindRows); ++i) {
    const OperandKindRow& row = kOperandKindRows[i];
    if (i > 0 && row.opcode != kOperandKindRows[i - 1].opcode) {
      ++slot;
    }
    slots[row.opcode] = static_cast<std::uint16_t>(slot + 1);
  }
  return slots;
}();
static_assert(kOperationCount < 0xffff, "slots fit in 16 bits");

struct ScriptKinds {
  std::string_view script;
  PositionKinds positions;
};

// The parameters of each script that has rows, by name.
constexpr std::array<ScriptKinds, kScriptCount> kScriptKinds = [] {
  std::array<ScriptKinds, kScriptCount> scripts{};
  std::size_t slot = 0;
  for (std::size_t i = 0; i < std::size(kScriptParameterKindRows); ++i) {
    const ScriptParameterKindRow& row = kScriptParameterKindRows[i];
    if (i > 0 && row.script != kScriptParameterKindRows[i - 1].script) {
      ++slot;
    }
    scripts[slot].script = row.script;
    scripts[slot].positions.kinds[row.position] = {row.tag, false};
    scripts[slot].positions.count = std::size_t{row.position} + 1;
  }
  return scripts;
}();

std::span<const PositionKind> spanOf(const PositionKinds& positions) {
  return {positions.kinds.data(), positions.count};
}

} // namespace

std::span<const PositionKind> operandKinds(std::uint32_t opcode) {
  if (opcode >= kSlotByOpcode.size() || kSlotByOpcode[opcode] == 0) {
    return {};
  }
  return spanOf(kOperationKinds[kSlotByOpcode[opcode] - 1u]);
}

std::span<const PositionKind> scriptParameterKinds(std::string_view script) {
  const auto found =
      std::lower_bound(kScriptKinds.begin(), kScriptKinds.end(), script,
                       [](const ScriptKinds& kinds, std::string_view name) {
                         return kinds.script < name;
                       });
  if (found == kScriptKinds.end() || found->script != script) {
    return {};
  }
  return spanOf(found->positions);
}

bool hasObjectTag(const OperationBlock& block) {
  assert(!block.decoded && "blocks are scanned before they are decoded");
  // Read as decodeOperation reads it: the opcode word, the operand count,
  // then each operand.
  std::string_view text = block.text;
  while (!text.empty()) {
    (void)takeElement(text);
    const std::int32_t operandCount = parseInt32(takeElement(text));
    for (std::int32_t i = 0; i < operandCount && !text.empty(); ++i) {
      const std::int64_t value = takeInt64(text);
      if (value >= 0 &&
          isObjectTag((static_cast<std::uint64_t>(value) >> kTagShift) &
                      kTagMask)) {
        return true;
      }
    }
  }
  return false;
}

PositionalNaming buildPositionalNaming(const NameList& scripts) {
  PositionalNaming naming;
  const NameTable& names = scripts.table();
  naming.scriptParameters.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    naming.scriptParameters.push_back(scriptParameterKinds(names[i]));
  }
  return naming;
}

} // namespace morvane
