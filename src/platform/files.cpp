// What the file-system calls of every platform share: the output folder,
// the names of temporary files, and what a ReplacementFile does through the
// platform's own calls.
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

ReplacementFile::~ReplacementFile() {
  if (open_) {
    giveUp();
  }
}

bool replaceFile(const std::filesystem::path& path, std::string_view contents) {
  ReplacementFile file(path);
  file.write(contents);
  return file.commit();
}

} // namespace morvane
