// Offsets narrow while they fit, widened once.
#include "modfile/offset_list.h"

#include <limits>

namespace morvane {

void OffsetList::add(std::size_t offset) {
  if (wide_.empty() && offset <= std::numeric_limits<std::uint32_t>::max()) {
    narrow_.push_back(static_cast<std::uint32_t>(offset));
    return;
  }
  if (wide_.empty()) {
    wide_.assign(narrow_.begin(), narrow_.end());
    std::vector<std::uint32_t>().swap(narrow_);
  }
  wide_.push_back(offset);
}

void OffsetList::clear() {
  std::vector<std::uint32_t>().swap(narrow_);
  std::vector<std::uint64_t>().swap(wide_);
}

} // namespace morvane
