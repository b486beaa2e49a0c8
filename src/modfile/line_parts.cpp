// Cutting at line ends found with memchr: one pass over the text.
#include "modfile/line_parts.h"

#include <algorithm>
#include <cstring>

namespace morvane {
namespace {

// The offset just after the LF at or after `from`, or the text's size.
std::size_t afterLineEnd(std::string_view text, std::size_t from) {
  if (from >= text.size()) {
    return text.size();
  }
  const void* found = std::memchr(text.data() + from, '\n', text.size() - from);
  return found == nullptr ? text.size()
                          : static_cast<std::size_t>(
                                static_cast<const char*>(found) - text.data()) +
                                1;
}

// The lines from `begin` up to `end`, a line's start or the text's end; a
// last line without LF counts.
std::size_t countLines(std::string_view text, std::size_t begin,
                       std::size_t end) {
  const std::string_view range = text.substr(begin, end - begin);
  const auto ends =
      static_cast<std::size_t>(std::count(range.begin(), range.end(), '\n'));
  return !range.empty() && range.back() != '\n' ? ends + 1 : ends;
}

} // namespace

std::vector<LinePart> cutIntoLineParts(std::string_view text,
                                       std::size_t linesBefore,
                                       std::size_t linesPerRecord,
                                       std::size_t parts) {
  parts = std::max<std::size_t>(parts, 1);
  linesPerRecord = std::max<std::size_t>(linesPerRecord, 1);
  std::vector<LinePart> cut;
  std::size_t begin = 0;
  std::size_t linesSoFar = 0;
  const auto add = [&](std::size_t end, std::size_t lines) {
    cut.push_back(
        {text.substr(begin, end - begin), linesBefore + linesSoFar, lines});
    linesSoFar += lines;
    begin = end;
  };
  for (std::size_t i = 1; i < parts && begin < text.size(); ++i) {
    // Just after the line end at or past the part's share of the bytes,
    // then on to the next record's first line.
    const std::size_t share = text.size() * i / parts;
    if (share <= begin) {
      continue; // the previous part's last line reached past this share
    }
    std::size_t end = afterLineEnd(text, share - 1);
    std::size_t lines = countLines(text, begin, end);
    while ((linesSoFar + lines) % linesPerRecord != 0 && end < text.size()) {
      end = afterLineEnd(text, end);
      ++lines;
    }
    add(end, lines);
  }
  if (begin < text.size() || cut.empty()) {
    add(text.size(), countLines(text, begin, text.size()));
  }
  return cut;
}

RecordPlaces placeRecords(std::span<const LinePart> parts, std::size_t first,
                          std::size_t linesPerRecord) {
  RecordPlaces places;
  places.starts.reserve(parts.size());
  places.total = first;
  for (const LinePart& part : parts) {
    places.starts.push_back(places.total);
    places.total += part.lineCount / linesPerRecord;
  }
  return places;
}

std::size_t loadedEnd(std::span<const LinePart> parts,
                      const RecordPlaces& places,
                      std::span<const std::size_t> ends,
                      std::size_t linesPerRecord) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (ends[i] != places.starts[i] + parts[i].lineCount / linesPerRecord) {
      return ends[i];
    }
  }
  return places.total;
}

} // namespace morvane
