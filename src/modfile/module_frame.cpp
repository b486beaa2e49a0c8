// The in-memory build of a module file and its write over the old one.
#include "modfile/module_frame.h"

#include "modfile/messages.h"
#include "modfile/module_text.h"
#include "modfile/source_encoding.h"
#include "platform/files.h"

namespace morvane {

std::string moduleImports(std::string_view frameImports,
                          std::span<const std::string_view> idImports,
                          bool importsConstants) {
  constexpr std::string_view kConstantsImport =
      "from morvane_constant import *\r\n";
  constexpr std::string_view kLineEnd = "\r\n";
  const std::size_t constants = frameImports.find(kConstantsImport);
  std::string added;
  for (const std::string_view idFile : idImports) {
    std::string line = std::string("from ").append(idFile).append(" import *");
    if (frameImports.find(line.append(kLineEnd)) == std::string_view::npos &&
        added.find(line) == std::string::npos) {
      added.append(line);
    }
  }
  const bool addsConstants =
      importsConstants && constants == std::string_view::npos;
  if (added.empty() && !addsConstants) {
    return std::string(frameImports);
  }
  // The other imports, less the blank lines after them, then the lines
  // added, a blank line, and the constants module's import with what
  // follows it.
  std::string_view others = frameImports.substr(0, constants);
  while (others.ends_with("\r\n\r\n")) {
    others.remove_suffix(kLineEnd.size());
  }
  std::string imports(others);
  imports.append(added);
  if (!imports.empty()) {
    imports.append(kLineEnd);
  }
  if (constants != std::string_view::npos) {
    imports.append(frameImports.substr(constants));
  } else {
    imports.append(kConstantsImport).append("\r\n\r\n");
  }
  return imports;
}

void printWriteFailed(Console& console, const std::filesystem::path& path) {
  console.out(kWriteFailedPrefix);
  console.out(path.string());
  console.out(kWriteFailedSuffix);
  console.out("\n");
}

namespace {

// Hands on a module file's text in pieces; the last one with `last` set.
using PieceSink = std::function<void(std::string_view piece, bool last)>;

// Fewer records than this are built in order.
constexpr std::size_t kFewestRecordsInRanges = 256;

// Appends the records from `first` up to `last`, each after the banner,
// handing on the buffer whenever it holds a piece.
void appendRecords(std::string& buffer, std::size_t pieceBytes,
                   const ModuleFrame& frame, const ItemAppender& appendRecord,
                   std::size_t first, std::size_t last, const PieceSink& emit) {
  for (std::size_t i = first; i < last; ++i) {
    buffer.append(frame.banner);
    appendRecord(buffer, i);
    if (buffer.size() >= pieceBytes) {
      emit(buffer, false);
      buffer.clear();
    }
  }
}

// Builds the records in batches of ranges side by side, each range in a
// buffer of its own, on the threads the budget has spare when the batch
// begins, and hands each range on in order. The head of the file, already
// in `buffer`, goes before the first.
void appendRecordsInRanges(OutputFolder& folder, const ModuleFrame& frame,
                           Console& console, std::size_t recordCount,
                           const ItemAppender& appendRecord,
                           const PieceSink& emit) {
  std::vector<std::string>& ranges = folder.rangeBuffers;
  std::vector<ItemAppender> appenders;
  // Grows or shrinks toward the folder's pieceBytes: big enough that a
  // batch's threads pay off, small enough that the ranges of the files built
  // side by side, each on some of the threads, stay a few pieces.
  std::size_t perRange = 64;
  std::size_t next = 0;
  while (next < recordCount) {
    const unsigned extra = folder.budget->take(folder.threads - 1);
    const std::size_t batch = std::min<std::size_t>(
        extra + 1, (recordCount - next + perRange - 1) / perRange);
    ranges.resize(std::max(ranges.size(), batch));
    while (appenders.size() < batch) {
      appenders.push_back(appendRecord); // each range calls its own copy
    }
    std::vector<PhaseTask> tasks;
    for (std::size_t r = 0; r < batch; ++r) {
      const std::size_t first = next + r * perRange;
      const std::size_t last = std::min(recordCount, first + perRange);
      tasks.emplace_back([&, r, first, last](std::size_t, Console&) {
        ranges[r].clear();
        for (std::size_t i = first; i < last; ++i) {
          ranges[r].append(frame.banner);
          appenders[r](ranges[r], i);
        }
        return false;
      });
    }
    (void)runPhase(console, static_cast<unsigned>(batch), tasks);
    folder.budget->giveBack(extra);
    std::size_t bytes = 0;
    if (!folder.buffer.empty()) {
      emit(folder.buffer, false);
      folder.buffer.clear();
    }
    for (std::size_t r = 0; r < batch; ++r) {
      emit(ranges[r], false);
      bytes += ranges[r].size();
    }
    next = std::min(recordCount, next + batch * perRange);
    const std::size_t perRecord = std::max<std::size_t>(
        1, bytes / std::max<std::size_t>(1, batch * perRange));
    perRange = std::max<std::size_t>(1, folder.pieceBytes / perRecord);
  }
}

// Builds a module file's text in the folder's buffers and hands it to
// `emit` in pieces that each end after a record or a tail item, the last
// with `last` set.
void buildModuleText(OutputFolder& folder, const ModuleFrame& frame,
                     Console& console, std::size_t recordCount,
                     const ItemAppender& appendRecord, const ModuleTail& tail,
                     const PieceSink& emit) {
  std::string& buffer = folder.buffer;
  buffer.clear();
  if (folder.idImports.empty() && !folder.importsConstants) {
    buffer.append(frame.imports);
  } else {
    buffer.append(moduleImports(frame.imports, folder.idImports,
                                folder.importsConstants));
  }
  buffer.append(frame.opening);
  if (folder.budget != nullptr && folder.threads > 1 &&
      recordCount >= kFewestRecordsInRanges) {
    appendRecordsInRanges(folder, frame, console, recordCount, appendRecord,
                          emit);
  } else {
    appendRecords(buffer, folder.pieceBytes, frame, appendRecord, 0,
                  recordCount, emit);
  }
  buffer.append(frame.closing);
  for (std::size_t i = 0; i < tail.count; ++i) {
    tail.append(buffer, i);
    if (buffer.size() >= folder.pieceBytes) {
      emit(buffer, false);
      buffer.clear();
    }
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
  buildModuleText(folder, frame, console, recordCount, appendRecord, tail,
                  emit);
  if (file.ok() && scan.encoding() != *line) {
    // The text is not what its line said: written again, with its own.
    file.restart();
    file.write(encodingLine(scan.encoding()));
    buildModuleText(folder, frame, console, recordCount, appendRecord, tail,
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
