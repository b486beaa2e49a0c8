// A text's lines cut into parts that loaders read side by side; covered by
// tests/modfile/line_parts_test.cpp.
#ifndef MODFILE_LINE_PARTS_H_
#define MODFILE_LINE_PARTS_H_

#include "modfile/line_reader.h"
#include "modfile/phase.h"
#include "platform/console.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

/// A run of whole lines of a file.
struct LinePart {
  std::string_view text;       // from a line's start to just after a LF
  std::size_t linesBefore = 0; // the file's lines before the part
  std::size_t lineCount = 0;
};

/// Cuts `text`, the lines of a file after its first `linesBefore`, into at
/// most `parts` parts of about equal size, at line ends. A part begins
/// `linesPerRecord` lines, or a multiple of them, after the text's first
/// line, so that records of that many lines are never cut. Part counts
/// below one count as one; an empty text gives one empty part.
std::vector<LinePart> cutIntoLineParts(std::string_view text,
                                       std::size_t linesBefore,
                                       std::size_t linesPerRecord,
                                       std::size_t parts);

/// Where the records of a text's parts go in the list they load into:
/// part i's records begin at `starts[i]`, and all of them end at `total`.
struct RecordPlaces {
  std::vector<std::size_t> starts;
  std::size_t total = 0;
};

/// The places of the records of `parts`, `linesPerRecord` lines each (a
/// last record short of its lines is none), after the `first` records that
/// the list already holds.
RecordPlaces placeRecords(std::span<const LinePart> parts, std::size_t first,
                          std::size_t linesPerRecord);

/// Where the loaded records end: where the first part that loaded fewer
/// than its records stopped (`ends[i]`, one per part), or `places.total`
/// when every part loaded all of them.
std::size_t loadedEnd(std::span<const LinePart> parts,
                      const RecordPlaces& places,
                      std::span<const std::size_t> ends,
                      std::size_t linesPerRecord);

/// Loads records of `linesPerRecord` lines each from `text`, the lines of a
/// file after its first `linesBefore`, appending them to `records`. The
/// lines are cut into parts of whole records, as many as `threads`, loaded
/// side by side as a phase of their own (runPhase): a loading task that
/// loads in parts thus runs up to `threads` more threads while it does.
/// `loadPart(lines, places, console)` reads the lines of one part through
/// `lines` into `places`, that part's records in order, and returns how
/// many it filled; a part that fills fewer ends the records there, and the
/// parts after it count for nothing (neither their records nor their
/// texts). Returns true when every part filled all its places.
template <typename Record, typename LoadPart>
bool loadLinesInParts(std::string_view text, std::size_t linesBefore,
                      std::size_t linesPerRecord, unsigned threads,
                      Console& console, std::vector<Record>& records,
                      LoadPart&& loadPart) {
  const std::vector<LinePart> parts =
      cutIntoLineParts(text, linesBefore, linesPerRecord, threads);
  // A last record short of its lines is none.
  const RecordPlaces places =
      placeRecords(parts, records.size(), linesPerRecord);
  records.resize(places.total);
  std::vector<std::size_t> ends(places.starts);
  std::vector<PhaseTask> tasks;
  tasks.reserve(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    tasks.emplace_back([&, i](std::size_t, Console& out) {
      LineReader lines(parts[i].text, parts[i].linesBefore);
      const std::size_t capacity = parts[i].lineCount / linesPerRecord;
      const std::size_t filled = loadPart(
          lines, std::span<Record>(records).subspan(places.starts[i], capacity),
          out);
      ends[i] = places.starts[i] + filled;
      return filled < capacity;
    });
  }
  (void)runPhase(console, threads, tasks);
  const std::size_t end = loadedEnd(parts, places, ends, linesPerRecord);
  records.resize(end);
  return end == places.total;
}

} // namespace morvane

#endif // MODFILE_LINE_PARTS_H_
