// The module text files that a run reads: those of a folder, or texts held
// in memory for tests and fuzz targets that run the whole program in
// process; covered by tests/modfile/module_text_test.cpp.
#ifndef MODFILE_INPUT_FILES_H_
#define MODFILE_INPUT_FILES_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace morvane {

/// File names and their whole texts.
using InputTexts = std::map<std::string, std::string, std::less<>>;

/// Reads the input files of a run by their bare names.
class InputFiles {
public:
  /// The files of `folder`.
  explicit InputFiles(std::filesystem::path folder)
      : folder_(std::move(folder)) {}

  /// The texts of `texts`, which must outlive this object; a name that it
  /// lacks is a file that cannot be opened.
  explicit InputFiles(const InputTexts& texts) : texts_(&texts) {}

  /// Reads the file `name` whole into `text`; false when it cannot be opened
  /// or read.
  [[nodiscard]] bool read(std::string_view name, std::string& text) const;

  /// True when the file `name` can be opened for reading.
  [[nodiscard]] bool canOpen(std::string_view name) const;

  /// The size of the file `name` in bytes; 0 when it cannot be told.
  std::uintmax_t sizeOf(std::string_view name) const;

private:
  std::filesystem::path folder_;
  const InputTexts* texts_ = nullptr;
};

} // namespace morvane

#endif // MODFILE_INPUT_FILES_H_
