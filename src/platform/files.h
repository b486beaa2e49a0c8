// File-system calls of the program: whole-file reads, the output folder and
// files replaced through a temporary file; covered by tests/platform.
#ifndef PLATFORM_FILES_H_
#define PLATFORM_FILES_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

/// Reads the whole file into `contents` in binary mode; false when it cannot
/// be opened or read (a missing file, a folder, no permission).
[[nodiscard]] bool readFile(const std::filesystem::path& path,
                            std::string& contents);

/// True when the file can be opened for reading.
[[nodiscard]] bool canOpenForReading(const std::filesystem::path& path);

/// Creates one folder; failure (it exists, or cannot be made) is ignored.
void createFolder(const std::filesystem::path& path);

/// Writes `contents` to a temporary file beside `path` and renames it over
/// `path` once it is complete, so `path` holds either its old or its new
/// contents; false (and `path` untouched) when any step fails.
[[nodiscard]] bool replaceFile(const std::filesystem::path& path,
                               std::string_view contents);

} // namespace morvane

#endif // PLATFORM_FILES_H_
