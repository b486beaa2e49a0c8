// Line cutting with memchr, so a file is scanned once.
#include "modfile/line_reader.h"

#include <cstring>

namespace morvane {

bool LineReader::next(std::string_view& line) {
  if (position_ >= text_.size()) {
    return false;
  }
  const char* start = text_.data() + position_;
  const std::size_t rest = text_.size() - position_;
  const void* found = std::memchr(start, '\n', rest);
  std::size_t length = rest;
  if (found != nullptr) {
    length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
    position_ += length + 1;
  } else {
    position_ = text_.size();
  }
  line = std::string_view(start, length);
  // Files converted twice end their lines in CR CR LF: every CR before the
  // end belongs to the line end, or it would enter the line's last token.
  while (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  ++lineNumber_;
  return true;
}

} // namespace morvane
