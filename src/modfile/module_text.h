// What every loader shares: opening a module text file with its messages,
// the header lines, progress and warnings; covered by the loader tests and
// the end-to-end tests.
#ifndef MODFILE_MODULE_TEXT_H_
#define MODFILE_MODULE_TEXT_H_

#include "modfile/line_reader.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace morvane {

/// Whether a loader let the run go on, or ended it by rule (its messages
/// printed); only the driver acts on it.
enum class LoadStatus : unsigned char { Loaded, Ended };

/// Reads the module text file `fileName` of the working folder whole. When it
/// cannot be opened, prints the two open-failure lines, waits for a key and
/// returns false.
[[nodiscard]] bool openModuleText(std::string_view fileName, std::string& text);

/// The one buffer that holds each module text file while it loads and each
/// module file while it is built. Fresh memory costs a page fault per page,
/// so the files share the pages taken for the largest of them.
std::string& fileBuffer();

/// Gives the file buffer room, once, for the largest of the files
/// `fileNames` of the working folder and a module file twice its size, so
/// that every file the run reads and writes uses the same pages.
void reserveFileBuffer(std::initializer_list<std::string_view> fileNames);

/// Opens `fileName` with openModuleText and hands its text to `loadText`;
/// Ended when the file cannot be opened or `loadText` ended the run.
[[nodiscard]] LoadStatus
loadModuleFile(std::string_view fileName,
               LoadStatus (*loadText)(std::string_view));

/// Prints "正在载入", the file name and the dots, with no line break.
void printLoading(std::string_view fileName);

/// Prints "完成" and a line break.
void printDone();

/// Prints the file name and "格式不正确" and a line break.
void printFormatError(std::string_view fileName);

/// Prints the malformed-line warning for a 1-based line of `fileName`.
void warnMalformedLine(std::string_view fileName, std::size_t lineNumber);

/// Reads and drops the two header lines; false when the text ended first.
[[nodiscard]] bool skipHeaderLines(LineReader& lines);

/// Checks that "variables.txt" opens, printing its two lines and waiting for
/// a key when it does not; the run goes on either way.
void checkVariablesFile();

} // namespace morvane

#endif // MODFILE_MODULE_TEXT_H_
