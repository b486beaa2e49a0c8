// What the file-system calls of every platform share: the output folder and
// the names of temporary files.
#include "platform/files.h"

#include <string>
#include <system_error>

namespace morvane {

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
