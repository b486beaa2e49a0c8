// The compact name table: one text, the ends of its names, and a bit per
// index with the count of the names before each word of bits.
#include "operations/name_lists.h"

#include <cassert>

namespace morvane {

NameTable::NameTable(std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    add(name);
  }
}

void NameTable::add(std::string_view name) {
  addAppended([&](std::string& text) { text.append(name); });
}

void NameTable::addNone() {
  if (size_ % kWordBits == 0) {
    named_.push_back(0);
    namesBefore_.push_back(count_);
  }
  ++size_;
}

std::string_view NameTable::operator[](std::size_t index) const {
  assert(index < size_ && "callers look up indexes of the table");
  std::string_view name;
  (void)find(index, name);
  return name;
}

} // namespace morvane
