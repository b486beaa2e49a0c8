// The process-wide opcode table, built densely from the name list.
#include "operations/opcode_table.h"

namespace morvane {
namespace {

OpcodeTable table;

} // namespace

void OpcodeTable::build() {
  const std::span<const OpcodeEntry> entries = opcodeEntries();
  names_.assign(static_cast<std::size_t>(entries.back().number) + 1, {});
  for (const OpcodeEntry& entry : entries) {
    names_[static_cast<std::size_t>(entry.number)] = entry.name;
  }
  named_ = entries.size();
}

void buildOpcodeTable() {
  table.build();
}

const OpcodeTable& opcodeTable() {
  return table;
}

} // namespace morvane
