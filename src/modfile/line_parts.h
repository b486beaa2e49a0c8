// A text's lines cut into parts that loaders read side by side; covered by
// tests/modfile/line_parts_test.cpp.
#ifndef MODFILE_LINE_PARTS_H_
#define MODFILE_LINE_PARTS_H_

#include "platform/console.h"

#include <cstddef>
#include <functional>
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

/// A part's task: loads part `index`, printing on `console`; false when
/// the file's records end in that part, so that later parts do not count.
using PartTask = std::function<bool(std::size_t index, Console& console)>;

/// How a loader runs the parts of its text.
struct PartRunner {
  /// How many parts a text is cut into.
  std::size_t parts = 1;
  /// Runs task(i, ...) for every i below `count`, side by side, each on a
  /// console of its own, then prints on `console` the texts of the parts up
  /// to the first whose task returned false, that one included. When
  /// empty, runParts runs the tasks in order on `console` instead.
  std::function<void(Console& console, std::size_t count, const PartTask& task)>
      run;
};

/// Runs the tasks of `count` parts as `runner` says: with no runner in
/// order on `console`, stopping after the first that returns false.
void runParts(const PartRunner& runner, Console& console, std::size_t count,
              const PartTask& task);

} // namespace morvane

#endif // MODFILE_LINE_PARTS_H_
