// The frame that every module file shares: imports, the list's opening
// literal, banners, closing, and writing the file whole; covered by
// tests/modfile/module_frame_test.cpp.
#ifndef MODFILE_MODULE_FRAME_H_
#define MODFILE_MODULE_FRAME_H_

#include "platform/console.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace morvane {

/// The fixed texts of one module file. Every line break in them is CR LF.
struct ModuleFrame {
  std::string_view fileName;     // name inside the output folder
  std::string_view progressName; // the name that the writing progress shows
  std::string_view imports;
  std::string_view opening; // the list's opening literal and line break
  std::string_view banner;  // written before each record
  std::string_view closing;
};

/// The three-line star banner around `middle`, a string literal of 51
/// characters, as a string literal.
#define MORVANE_STAR_BANNER(middle)                                            \
  "#**************************************************\r\n" middle "\r\n"      \
  "#**************************************************\r\n"

/// The folder that module files are written into, and the buffer that each
/// is built in. The buffer keeps its storage from file to file: fresh memory
/// costs a page fault a page, so the files share the pages of the largest.
struct OutputFolder {
  std::filesystem::path path;      // where the files go
  std::filesystem::path shownPath; // how messages name it: "reserved"
  std::string buffer;

  /// The path by which messages name the file `fileName` of the folder.
  std::filesystem::path shown(std::string_view fileName) const {
    return shownPath / fileName;
  }
};

/// Prints the writing progress, builds the file in the folder's buffer
/// (frame start, then `appendRecords`, which writes each record after
/// `frame.banner`, then the closing, then `appendTail` when given), writes it
/// over its name in the folder and prints "完成", or the write error in its
/// place. Returns false when the file could not be written.
bool writeModuleFile(OutputFolder& folder, const ModuleFrame& frame,
                     Console& console,
                     const std::function<void(std::string&)>& appendRecords,
                     const std::function<void(std::string&)>& appendTail = {});

/// Empties `buffer` down to kEncodingLineRoom placeholder bytes, after which
/// a generated file's text is appended; its storage stays.
void startSourceBuffer(std::string& buffer);

/// Writes the text after the room that startSourceBuffer() left over `path`,
/// led by the encoding line it needs; prints nothing. False when that fails.
[[nodiscard]] bool writeSourceFile(const std::filesystem::path& path,
                                   std::string& buffer);

/// Prints the write error that names `path`, and a line break.
void printWriteFailed(Console& console, const std::filesystem::path& path);

} // namespace morvane

#endif // MODFILE_MODULE_FRAME_H_
