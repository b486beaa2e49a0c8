// Input files read from a folder through the platform layer, or from texts
// in memory.
#include "modfile/input_files.h"

#include "platform/files.h"

#include <system_error>

namespace morvane {

// Serves a run's input by bare name from one of two sources, chosen at construction: a non-null
// texts_ means the map answers and the disk is not touched, otherwise names resolve under folder_.
bool InputFiles::read(std::string_view name, std::string& text) const {
  if (texts_ != nullptr) {
    const auto found = texts_->find(name);
    if (found == texts_->end()) {
      // Drops what a reused buffer held before.
      text.clear();
      return false;
    }
    text.assign(found->second);
    return true;
  }
  return readFile(folder_ / name, text);
}

bool InputFiles::canOpen(std::string_view name) const {
  if (texts_ != nullptr) {
    return texts_->find(name) != texts_->end();
  }
  return canOpenForReading(folder_ / name);
}

std::uintmax_t InputFiles::sizeOf(std::string_view name) const {
  if (texts_ != nullptr) {
    const auto found = texts_->find(name);
    return found == texts_->end() ? 0 : found->second.size();
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(folder_ / name, error);
  // On failure file_size returns the largest uintmax_t, which must not pass for a size.
  return error ? 0 : size;
}

} // namespace morvane
