// The frame that every module file shares: imports, the list's opening
// literal, banners, closing, and writing the file whole; covered by
// tests/modfile/module_frame_test.cpp.
#ifndef MODFILE_MODULE_FRAME_H_
#define MODFILE_MODULE_FRAME_H_

#include "modfile/phase.h"
#include "modfile/source_encoding.h"
#include "platform/console.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

/// How many bytes a module file gathers before it writes them, at most.
inline constexpr std::size_t kModulePieceSize = std::size_t{1} << 18;

/// The folder that module files are written into, and the buffers that each
/// is built in, piece by piece. The buffers keep their storage from file to
/// file written through the same folder (with one thread, every file):
/// fresh memory costs a page fault a page.
struct OutputFolder {
  std::filesystem::path path;      // where the files go
  std::filesystem::path shownPath; // how messages name it: "reserved"
  std::string buffer;
  /// What the next file written is most likely to hold (its input's
  /// encoding), for its encoding line, which is written before the text is
  /// known whole; none: the first piece of the text decides.
  std::optional<SourceEncoding> expectedEncoding;
  /// With a budget, a file of many records is built in ranges of records
  /// side by side, on up to `threads` threads taken from the budget as they
  /// are spare, into `rangeBuffers`; without one, in order on the caller's.
  ThreadBudget* budget = nullptr;
  unsigned threads = 1;
  std::vector<std::string> rangeBuffers = {};
  /// How many bytes a piece of a file gathers before it is written, and a
  /// range built side by side aims at: at most kModulePieceSize, less for
  /// a small run, whose folders and ranges would otherwise hold much of
  /// its output at once.
  std::size_t pieceBytes = kModulePieceSize;
  /// The ID files (ID_troops) that the next file written imports besides
  /// its frame's, and whether it imports the constants module last even
  /// where its frame does not (the names mode); see moduleImports.
  std::vector<std::string_view> idImports = {};
  bool importsConstants = false;

  /// The path by which messages name the file `fileName` of the folder.
  std::filesystem::path shown(std::string_view fileName) const {
    return shownPath / fileName;
  }
};

/// The import lines of a module file: `frameImports`, with a line
/// "from <idFile> import *" for each of `idImports` that they lack after
/// their other imports, and the constants module's import last where
/// `importsConstants` asks for it and they lack it; `frameImports` whole
/// when nothing is added.
std::string moduleImports(std::string_view frameImports,
                          std::span<const std::string_view> idImports,
                          bool importsConstants);

/// Appends the text of item `index` (a record, or a line after the list).
/// An appender is copied for each range of records built side by side, and
/// the copies are called at once: scratch that it keeps between calls lives
/// in the appender itself (an init-capture), never in a variable that the
/// copies would share.
using ItemAppender = std::function<void(std::string& out, std::size_t index)>;

/// The text that follows a module file's records: `count` items appended by
/// `append`, after the frame's closing.
struct ModuleTail {
  std::size_t count = 0;
  ItemAppender append;
};

/// Prints the writing progress and writes the file over its name in the
/// folder, built in the folder's buffer and written in pieces of about the
/// folder's pieceBytes: its encoding line, the frame start, then each of the
/// `recordCount` records after `frame.banner` (`appendRecord`), then the
/// closing and the tail. Prints "完成", or the write error in its place,
/// which leaves the old file as it was. A file whose text turns out to need
/// another encoding line than it was begun with is written again. Returns
/// false when the file could not be written.
bool writeModuleFile(OutputFolder& folder, const ModuleFrame& frame,
                     Console& console, std::size_t recordCount,
                     const ItemAppender& appendRecord,
                     const ModuleTail& tail = {});

/// Prints the write error that names `path`, and a line break.
void printWriteFailed(Console& console, const std::filesystem::path& path);

} // namespace morvane

#endif // MODFILE_MODULE_FRAME_H_
