// Cuts a module text file's bytes into lines; covered by
// tests/modfile/line_reader_test.cpp.
#ifndef MODFILE_LINE_READER_H_
#define MODFILE_LINE_READER_H_

#include <cstddef>
#include <string_view>

namespace morvane {

/// Walks the lines of a text held in memory. A line ends at LF; every CR
/// right before the LF (or before the end of the text, on a last line
/// without LF) belongs to the line end and is not part of the line; a CR
/// elsewhere stays. A last line without LF still counts, and nothing after
/// the final LF is a line.
class LineReader {
public:
  explicit LineReader(std::string_view text) : text_(text) {}

  /// Sets `line` to the next line (a view into the text); false at the end.
  bool next(std::string_view& line);

  /// The 1-based number of the line last returned by next(), 0 before it.
  std::size_t lineNumber() const { return lineNumber_; }

private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t lineNumber_ = 0;
};

} // namespace morvane

#endif // MODFILE_LINE_READER_H_
