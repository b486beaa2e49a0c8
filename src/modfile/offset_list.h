// Positions in a text, held in as few bytes as they need; covered by
// tests/modfile/offset_list_test.cpp.
#ifndef MODFILE_OFFSET_LIST_H_
#define MODFILE_OFFSET_LIST_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvane {

/// Positions in a text, in the order they are added: four bytes each while
/// every one is below 4 GiB, eight each from the first that is not.
class OffsetList {
public:
  /// Adds `offset` after the others.
  void add(std::size_t offset);

  /// The offset added `index`-th; `index` is below size().
  std::size_t operator[](std::size_t index) const {
    return wide_.empty() ? narrow_[index]
                         : static_cast<std::size_t>(wide_[index]);
  }

  std::size_t size() const {
    return wide_.empty() ? narrow_.size() : wide_.size();
  }

  /// Empties the list and gives back its storage.
  void clear();

private:
  std::vector<std::uint32_t> narrow_;
  std::vector<std::uint64_t> wide_;
};

} // namespace morvane

#endif // MODFILE_OFFSET_LIST_H_
