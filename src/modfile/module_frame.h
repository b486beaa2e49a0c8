// The frame that every module file shares: imports, the list's opening
// literal, banners, closing, and writing the file whole; covered by
// tests/modfile/module_frame_test.cpp.
#ifndef MODFILE_MODULE_FRAME_H_
#define MODFILE_MODULE_FRAME_H_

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

extern const ModuleFrame kTroopsFrame;
extern const ModuleFrame kGameMenusFrame;
extern const ModuleFrame kDialogsFrame;
extern const ModuleFrame kTriggersFrame;
extern const ModuleFrame kMissionTemplatesFrame;
extern const ModuleFrame kScriptsFrame;
extern const ModuleFrame kStringsFrame;

/// Appends the frame's imports and opening literal.
void appendFrameStart(std::string& out, const ModuleFrame& frame);

/// Prints the writing progress, builds the file in memory (frame start, then
/// `writeRecords`, which writes each record after `frame.banner`, then the
/// closing, then `writeTail` when given), writes it over
/// `folder`/`fileName` and prints "完成", or the write error in its place.
/// Returns false when the file could not be written.
bool writeModuleFile(const std::filesystem::path& folder,
                     const ModuleFrame& frame,
                     const std::function<void(std::string&)>& writeRecords,
                     const std::function<void(std::string&)>& writeTail = {});

/// Empties `buffer` down to kEncodingLineRoom placeholder bytes, after which
/// a generated file's text is appended; its storage stays.
void startSourceBuffer(std::string& buffer);

/// Writes the text after the room that startSourceBuffer() left over `path`,
/// led by the encoding line it needs; prints nothing. False when that fails.
[[nodiscard]] bool writeSourceFile(const std::filesystem::path& path,
                                   std::string& buffer);

/// Prints the write error that names `path`, and a line break.
void printWriteFailed(const std::filesystem::path& path);

} // namespace morvane

#endif // MODFILE_MODULE_FRAME_H_
