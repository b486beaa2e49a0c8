// A text built through a pointer into storage made ready ahead, for loops
// that write many small pieces; covered by
// tests/modfile/text_builder_test.cpp.
#ifndef MODFILE_TEXT_BUILDER_H_
#define MODFILE_TEXT_BUILDER_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace morvane {

/// A growing text. room() makes space for a group of pieces at once; the
/// pieces are then copied without a check of their own, and commit() adds
/// them to the text. Freshly made space is not filled.
class TextBuilder {
public:
  /// Makes room for `bytes` more bytes after the text and returns where they
  /// begin; earlier pointers into the room no longer hold.
  char* room(std::size_t bytes) {
    if (capacity_ - size_ < bytes) {
      grow(bytes);
    }
    return storage_.get() + size_;
  }

  /// Ends the text at `end`, a position in the room made last.
  void commit(const char* end) {
    size_ = static_cast<std::size_t>(end - storage_.get());
  }

  std::string_view text() const { return {storage_.get(), size_}; }
  void clear() { size_ = 0; }

private:
  void grow(std::size_t bytes);

  std::unique_ptr<char[]> storage_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

/// Copies `text` to `out` and returns the position after it.
inline char* copyText(char* out, std::string_view text) {
  // Nearly every piece is a short name or number, for which a call of
  // memcpy costs more than the copy: up to 32 bytes are copied as two
  // fixed-size moves that overlap, each within the text.
  const char* const in = text.data();
  const std::size_t size = text.size();
  if (size > 16 && size <= 32) {
    std::memcpy(out, in, 16);
    std::memcpy(out + size - 16, in + size - 16, 16);
  } else if (size >= 8 && size <= 16) {
    std::memcpy(out, in, 8);
    std::memcpy(out + size - 8, in + size - 8, 8);
  } else if (size >= 4 && size < 8) {
    std::memcpy(out, in, 4);
    std::memcpy(out + size - 4, in + size - 4, 4);
  } else if (size > 32) {
    std::memcpy(out, in, size);
  } else if (size > 0) {
    out[0] = in[0];
    out[size / 2] = in[size / 2];
    out[size - 1] = in[size - 1];
  }
  return out + size;
}

} // namespace morvane

#endif // MODFILE_TEXT_BUILDER_H_
