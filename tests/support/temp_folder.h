// Fresh folders for tests that write files, removed with everything in them
// when the test ends, and plain reads and writes of whole files.
#ifndef SUPPORT_TEMP_FOLDER_H_
#define SUPPORT_TEMP_FOLDER_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace morvane {

/// An empty folder of its own under the system's temporary folder.
class TempFolder {
public:
  TempFolder() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("morvane_test_" + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  /// The names of the entries directly inside the folder.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

private:
  std::filesystem::path path_;
};

/// The bytes of a file, read with the standard streams (so that tests of the
/// program's own file calls do not check them with themselves).
inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

/// Creates or replaces a file holding exactly `bytes`.
inline void putFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace morvane

#endif // SUPPORT_TEMP_FOLDER_H_
