// Growth of a built text: at least double, so each byte is copied a few
// times at most.
#include "modfile/text_builder.h"

#include <algorithm>
#include <utility>

namespace morvane {

void TextBuilder::grow(std::size_t bytes) {
  const std::size_t capacity =
      std::max({capacity_ * 2, size_ + bytes, std::size_t{4096}});
  std::unique_ptr<char[]> storage(new char[capacity]);
  copyText(storage.get(), text());
  storage_ = std::move(storage);
  capacity_ = capacity;
}

} // namespace morvane
