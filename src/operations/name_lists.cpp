// The compact name table: one text, the ends of its names, and a bit per
// index with the count of the names before each word of bits.
#include "operations/name_lists.h"

#include <bit>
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

bool NameTable::find(std::size_t index, std::string_view& name) const {
  if (index >= size_) {
    return false;
  }
  const std::uint64_t word = named_[index / kWordBits];
  const std::size_t bit = index % kWordBits;
  if (((word >> bit) & 1) == 0) {
    return false;
  }
  const std::size_t rank = namesBefore_[index / kWordBits] +
                           static_cast<std::size_t>(std::popcount(
                               word & ((std::uint64_t{1} << bit) - 1)));
  const std::size_t start = rank == 0 ? 0 : ends_[rank - 1];
  name = std::string_view(text_).substr(start, ends_[rank] - start);
  return true;
}

std::string_view NameTable::operator[](std::size_t index) const {
  assert(index < size_ && "callers look up indexes of the table");
  std::string_view name;
  (void)find(index, name);
  return name;
}

} // namespace morvane
