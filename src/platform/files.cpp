// What the file-system calls of every platform share: file texts, the
// output folder and the names of temporary files.
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

namespace morvane {

char* FileText::resizeForOverwrite(std::size_t size) {
  if (size > room_) {
    // Growing past the room, as for a file that grows while it is read,
    // at least doubles it, so that following such a file stays linear.
    const std::size_t room = std::max(size, room_ * 2);
    std::unique_ptr<char[]> bytes =
        std::make_unique_for_overwrite<char[]>(room);
    if (size_ > 0) {
      std::memcpy(bytes.get(), bytes_.get(), size_);
    }
    bytes_ = std::move(bytes);
    room_ = room;
  }
  size_ = size;
  return bytes_.get();
}

void FileText::assign(std::string_view bytes) {
  size_ = 0;
  char* data = resizeForOverwrite(bytes.size());
  if (!bytes.empty()) {
    std::memcpy(data, bytes.data(), bytes.size());
  }
}

void createFolder(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::create_directory(path, ignored);
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& path,
                                       unsigned attempt) {
  std::string suffix = ".";
  suffix.append(std::to_string(currentProcessNumber()));
  suffix.push_back('.');
  suffix.append(std::to_string(attempt)).append(".tmp");
  std::filesystem::path temporary = path;
  temporary += suffix;
  return temporary;
}

} // namespace morvane
