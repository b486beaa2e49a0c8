// What every loader shares: the header lines, progress, warnings, and the
// messages of a file that cannot be opened; covered by
// tests/modfile/module_text_test.cpp and the loader tests.
#ifndef MODFILE_MODULE_TEXT_H_
#define MODFILE_MODULE_TEXT_H_

#include "modfile/input_files.h"
#include "modfile/line_reader.h"
#include "modfile/text_clean.h"
#include "platform/console.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

/// Whether a loader let the run go on, or ended it by rule (its messages
/// printed); only the driver acts on it.
enum class LoadStatus : unsigned char { Loaded, Ended };

/// Reads the module text file `fileName` whole. When it cannot be opened,
/// prints the two open-failure lines, waits for a key and returns false.
[[nodiscard]] bool readModuleText(const InputFiles& inputs,
                                  std::string_view fileName, std::string& text,
                                  Console& console);

/// Prints "正在载入", the file name and the dots, with no line break, and
/// shows it at once.
void printLoading(Console& console, std::string_view fileName);

/// Prints "完成" and a line break.
void printDone(Console& console);

/// Prints the file name and "格式不正确" and a line break.
void printFormatError(Console& console, std::string_view fileName);

/// Prints the malformed-line warning for a 1-based line of `fileName`.
void warnMalformedLine(Console& console, std::string_view fileName,
                       std::size_t lineNumber);

/// The malformed-line warnings of one file, at most one per line: a line
/// warned about again right after its first warning is not warned twice.
class Warnings {
public:
  Warnings(Console& console, std::string_view fileName)
      : console_(&console), fileName_(fileName) {}

  /// Warnings that are shown nowhere: those of a record read again after
  /// loading, which warned at it.
  Warnings() = default;

  /// Warns at the 1-based line `lineNumber` unless it was the last warned.
  void at(std::size_t lineNumber) {
    if (lineNumber == last_ || console_ == nullptr) {
      return;
    }
    last_ = lineNumber;
    warnMalformedLine(*console_, fileName_, lineNumber);
  }

private:
  Console* console_ = nullptr;
  std::string_view fileName_;
  std::size_t last_ = 0;
};

/// Warns at the count line `lineNumber`, whose first number says how many
/// records the file holds, when `found` records were found instead; the
/// records found are the ones kept.
void checkRecordCount(Console& console, std::string_view fileName,
                      std::string_view countLine, std::size_t lineNumber,
                      std::size_t found);

/// The UTF-8 byte-order mark, which may open a module text file.
inline constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

/// `text` less a byte-order mark that opens it.
inline std::string_view withoutByteOrderMark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                          : text;
}

/// The format version that a module text names: the last blank-separated
/// token of its first line, after a byte-order mark and the line end are
/// removed; empty when that line holds no token. An older module system
/// writes "1" in the troops and dialogs files, whose layouts then differ.
std::string_view formatVersion(std::string_view text);

/// Hands each line left in `lines` that is not blank once cleaned
/// (cleanLine) to `readLine(cleaned, lineNumber)`, the cleaned line lasting
/// until it returns; a blank line takes no place.
template <typename ReadLine>
void readCleanedLines(LineReader& lines, ReadLine&& readLine) {
  std::string scratch;
  std::string_view line;
  while (lines.next(line)) {
    const std::string_view cleaned = cleanLine(line, scratch);
    if (!cleaned.empty()) {
      readLine(cleaned, lines.lineNumber());
    }
  }
}

/// Reads and drops the two header lines; false when the text ended first.
[[nodiscard]] bool skipHeaderLines(LineReader& lines);

/// Checks that "variables.txt" opens, printing its two lines and waiting for
/// a key when it does not; the run goes on either way.
void checkVariablesFile(const InputFiles& inputs, Console& console);

} // namespace morvane

#endif // MODFILE_MODULE_TEXT_H_
