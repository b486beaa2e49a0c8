// Operation names by opcode number; covered by
// tests/operations/opcode_table_test.cpp.
#ifndef OPERATIONS_OPCODE_TABLE_H_
#define OPERATIONS_OPCODE_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

struct OpcodeEntry {
  std::int32_t number = 0;
  std::string_view name;
};

/// Every named operation, by ascending number.
std::span<const OpcodeEntry> opcodeEntries();

/// Looks operation names up by number in constant time.
class OpcodeTable {
public:
  /// Fills the table from opcodeEntries().
  void build();

  /// The name of `number`, or an empty view when the table has none.
  std::string_view nameOf(std::uint32_t number) const {
    return number < names_.size() ? names_[number] : std::string_view();
  }

  /// How many numbers have a name.
  std::size_t size() const { return named_; }

private:
  std::vector<std::string_view> names_;
  std::size_t named_ = 0;
};

/// Builds the process-wide table; the driver calls it once at start-up.
void buildOpcodeTable();

/// The process-wide table.
const OpcodeTable& opcodeTable();

} // namespace morvane

#endif // OPERATIONS_OPCODE_TABLE_H_
