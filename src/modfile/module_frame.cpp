// The in-memory build of a module file and its write over the old one.
#include "modfile/module_frame.h"

#include "modfile/messages.h"
#include "modfile/module_text.h"
#include "modfile/source_encoding.h"
#include "platform/files.h"

namespace morvane {

void printWriteFailed(Console& console, const std::filesystem::path& path) {
  console.out(kWriteFailedPrefix);
  console.out(path.string());
  console.out(kWriteFailedSuffix);
  console.out("\n");
}

namespace {

// Builds a module file's text in `buffer` and hands it to `emit` in pieces
// that each end after a record or a tail item, the last with `last` set.
void buildModuleText(
    std::string& buffer, const ModuleFrame& frame, std::size_t recordCount,
    const ItemAppender& appendRecord, const ModuleTail& tail,
    const std::function<void(std::string_view piece, bool last)>& emit) {
  buffer.clear();
  buffer.append(frame.imports).append(frame.opening);
  const auto emitFull = [&] {
    if (buffer.size() >= kModulePieceSize) {
      emit(buffer, false);
      buffer.clear();
    }
  };
  for (std::size_t i = 0; i < recordCount; ++i) {
    buffer.append(frame.banner);
    appendRecord(buffer, i);
    emitFull();
  }
  buffer.append(frame.closing);
  for (std::size_t i = 0; i < tail.count; ++i) {
    tail.append(buffer, i);
    emitFull();
  }
  emit(buffer, true);
  buffer.clear();
}

} // namespace

bool writeModuleFile(OutputFolder& folder, const ModuleFrame& frame,
                     Console& console, std::size_t recordCount,
                     const ItemAppender& appendRecord, const ModuleTail& tail) {
  console.out(kWritingPrefix);
  console.out(frame.progressName);
  console.out(kProgressDots);
  console.show(); // shown while the file is built, as the loaders' texts are

  ReplacementFile file(folder.path / frame.fileName);
  std::optional<SourceEncoding> line = folder.expectedEncoding;
  EncodingScan scan;
  bool begun = false;
  const auto emit = [&](std::string_view piece, bool last) {
    scan.add(piece);
    if (!begun) {
      // A file of one piece is known whole before anything is written.
      if (last || !line) {
        line = scan.encoding();
      }
      file.write(encodingLine(*line));
      begun = true;
    }
    file.write(piece);
  };
  buildModuleText(folder.buffer, frame, recordCount, appendRecord, tail, emit);
  if (file.ok() && scan.encoding() != *line) {
    // The text is not what its line said: written again, with its own.
    file.restart();
    file.write(encodingLine(scan.encoding()));
    buildModuleText(folder.buffer, frame, recordCount, appendRecord, tail,
                    [&](std::string_view piece, bool) { file.write(piece); });
  }
  if (!file.commit()) {
    printWriteFailed(console, folder.shown(frame.fileName));
    return false;
  }
  printDone(console);
  return true;
}

} // namespace morvane
