// Operation names by opcode number, as constant data; covered by
// tests/operations/opcode_table_test.cpp.
#ifndef OPERATIONS_OPCODE_TABLE_H_
#define OPERATIONS_OPCODE_TABLE_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace morvane {

struct OpcodeEntry {
  std::int32_t number = 0;
  std::string_view name;
};

/// Every named operation, by ascending number.
std::span<const OpcodeEntry> opcodeEntries();

/// The name of operation `number`, in constant time, or an empty view when
/// it has none.
std::string_view opcodeName(std::uint32_t number);

} // namespace morvane

#endif // OPERATIONS_OPCODE_TABLE_H_
