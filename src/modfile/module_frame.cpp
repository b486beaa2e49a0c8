// The in-memory build of a module file and its write over the old one.
#include "modfile/module_frame.h"

#include "modfile/messages.h"
#include "modfile/module_text.h"
#include "modfile/source_encoding.h"
#include "platform/files.h"

#include <cassert>
#include <cstring>

namespace morvane {

void startSourceBuffer(std::string& buffer) {
  buffer.assign(kEncodingLineRoom, ' ');
}

bool writeSourceFile(const std::filesystem::path& path, std::string& buffer) {
  assert(buffer.size() >= kEncodingLineRoom && "buffer from startSourceBuffer");
  const std::string_view text =
      std::string_view(buffer).substr(kEncodingLineRoom);
  const std::string_view line = encodingLineFor(text);
  const std::size_t start = kEncodingLineRoom - line.size();
  // A plain-ASCII file has no line, and an empty view may hold a null
  // pointer, which memcpy must not get even for zero bytes.
  if (!line.empty()) {
    std::memcpy(buffer.data() + start, line.data(), line.size());
  }
  return replaceFile(path, std::string_view(buffer).substr(start));
}

void printWriteFailed(Console& console, const std::filesystem::path& path) {
  console.out(kWriteFailedPrefix);
  console.out(path.string());
  console.out(kWriteFailedSuffix);
  console.out("\n");
}

bool writeModuleFile(OutputFolder& folder, const ModuleFrame& frame,
                     Console& console,
                     const std::function<void(std::string&)>& appendRecords,
                     const std::function<void(std::string&)>& appendTail) {
  console.out(kWritingPrefix);
  console.out(frame.progressName);
  console.out(kProgressDots);
  console.show(); // shown while the file is built, as the loaders' texts are

  std::string& buffer = folder.buffer;
  startSourceBuffer(buffer);
  buffer.append(frame.imports).append(frame.opening);
  appendRecords(buffer);
  buffer.append(frame.closing);
  if (appendTail) {
    appendTail(buffer);
  }
  if (!writeSourceFile(folder.path / frame.fileName, buffer)) {
    printWriteFailed(console, folder.shown(frame.fileName));
    return false;
  }
  printDone(console);
  return true;
}

} // namespace morvane
