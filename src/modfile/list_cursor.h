// The one cursor over a module text file's lines and tokens, and the frame
// that every counted list file shares (header line, count line, count
// check); covered by tests/modfile/list_cursor_test.cpp and the readers'
// tests.
//
// A token is a run of bytes without a blank (and, in a stream, without an
// LF); a CR inside a line is part of its token, since only the CRs before a
// line's LF belong to the line end. A line that holds nothing but blanks and
// CRs is blank: it is no record and no part of one. nextTokenLine passes
// over blank lines, and where a reader asks, warns at each one that the
// layout does not put there, once a line with tokens follows it (blank
// lines at the end of a file are no fault).
#ifndef MODFILE_LIST_CURSOR_H_
#define MODFILE_LIST_CURSOR_H_

#include "modfile/module_text.h"
#include "modfile/number_text.h"
#include "platform/console.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

using Tokens = std::vector<std::string_view>;

/// Empties `tokens`, then fills it with the blank-separated tokens of
/// `line`, as views into it.
void splitTokens(std::string_view line, Tokens& tokens);

/// Walks the blank-separated tokens of a line one at a time, storing none:
/// a record that keeps a list of any length keeps the list's text and walks
/// it again when it is written.
class TokenWalker {
public:
  explicit TokenWalker(std::string_view line) : rest_(line) {}

  /// Sets `token` to the next token; false when the line holds no more.
  bool next(std::string_view& token) {
    const char* at = rest_.data();
    const char* const end = at + rest_.size();
    while (at != end && *at == ' ') {
      ++at;
    }
    if (at == end) {
      rest_ = {};
      return false;
    }
    // Nearly every token is short (the longest number, a tagged operand,
    // has 20 bytes): its bytes are looked at eight at a time, and only a
    // longer one is scanned for its end.
    const char* const start = at;
    at = shortTokenEnd(at, end);
    if (at != end && *at != ' ') {
      at = findBlank(at, end);
    }
    token = std::string_view(start, static_cast<std::size_t>(at - start));
    rest_ = std::string_view(at, static_cast<std::size_t>(end - at));
    ++taken_;
    return true;
  }

  /// Whether the line holds no more tokens.
  bool atEnd() const {
    return rest_.find_first_not_of(' ') == std::string_view::npos;
  }

  /// The text after the tokens taken so far, from its next token on.
  std::string_view rest();

  /// Passes over the tokens left; returns how many there were.
  std::size_t skipRest();

  /// How many tokens next() has given.
  std::size_t taken() const { return taken_; }

private:
  static constexpr std::size_t kShortToken = 24;

  // The first blank among the first kShortToken bytes from `at` on, else
  // the end of those bytes (or `end`, where it comes first). Eight bytes are
  // one word: its bytes that are blanks become zero, and the lowest zero
  // byte, which the borrow of the subtraction cannot fake, is the first
  // blank.
  static const char* shortTokenEnd(const char* at, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kBlanks = 0x2020202020202020;
    const char* const near =
        at +
        std::min<std::size_t>(kShortToken, static_cast<std::size_t>(end - at));
    if constexpr (std::endian::native == std::endian::little) {
      while (near - at >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t blanksZero = word ^ kBlanks;
        const std::uint64_t zeros =
            (blanksZero - kOnes) & ~blanksZero & kHighBits;
        if (zeros != 0) {
          return at + (std::countr_zero(zeros) / 8);
        }
        at += 8;
      }
    }
    while (at != near && *at != ' ') {
      ++at;
    }
    return at;
  }
  // The first blank from `at` on, or `end`.
  static const char* findBlank(const char* at, const char* end);

  std::string_view rest_;
  std::size_t taken_ = 0;
};

/// How many blank-separated tokens `line` holds.
std::size_t countTokens(std::string_view line);

/// A text read by lines, by the tokens of its lines, or as one stream of
/// tokens, with the number of the line that each comes from. A leading
/// byte-order mark is no part of the text.
class ListCursor {
public:
  explicit ListCursor(std::string_view text);

  /// A cursor at `position` of `text`, the first byte of a line that a
  /// cursor over the whole text found; its line numbers count from there.
  ListCursor(std::string_view text, std::size_t position);

  /// Sets `line` to the rest of the current line, without its LF and the
  /// CRs before it; false at the end of the text.
  bool nextLine(std::string_view& line);

  /// Sets `line` to the next line that is not blank, from the current
  /// position on, without its LF and the CRs before it; false at the end
  /// of the text.
  bool nextFilledLine(std::string_view& line);

  /// The same, warning at each blank line passed over after the first
  /// `layoutBlanks` of them (the blank lines that the layout puts there),
  /// when a line that is not blank follows.
  bool nextFilledLine(std::string_view& line, Warnings& warnings,
                      std::size_t layoutBlanks = 0);

  /// Fills `tokens` with the tokens of the next line that is not blank,
  /// from the current position on; false at the end of the text.
  bool nextTokenLine(Tokens& tokens);

  /// The same, warning at each blank line passed over after the first
  /// `layoutBlanks` of them (the blank lines that the layout puts there),
  /// when a line with tokens follows.
  bool nextTokenLine(Tokens& tokens, Warnings& warnings,
                     std::size_t layoutBlanks = 0);

  /// Gives the line that nextTokenLine or nextFilledLine returned last
  /// once more.
  void holdLine();

  /// Takes the next line when it is blank (a layout's empty line); takes
  /// nothing and returns false otherwise.
  bool takeBlankLine();

  /// Sets `token` to the next token of the stream, on whatever line;
  /// false at the end of the text.
  bool nextToken(std::string_view& token);

  /// Whether the token that nextToken returned last is the first of its
  /// line.
  bool tokenBeganLine() const { return beganLine_; }

  /// The 1-based number of the line that the last line, token line or
  /// token came from; 0 before any.
  std::size_t lineNumber() const { return lineNumber_; }

  /// Whether the whole text has been read.
  bool atEnd() const { return position_ >= text_.size(); }

private:
  bool rawLine(std::string_view& line);
  // Where the run of CRs at `position` ends.
  std::size_t crRunEnd(std::size_t position) const;
  // Whether the run of CRs at `position` is a line end.
  bool crRunEndsLine(std::size_t position) const;

  std::string_view text_;
  std::size_t first_ = 0;
  std::size_t position_ = 0;
  std::size_t currentLine_ = 1; // the line that holds position_
  std::size_t rawLineNumber_ = 0;
  std::size_t lineNumber_ = 0;
  std::size_t heldPosition_ = 0;
  std::size_t heldLine_ = 1;
  bool beganLine_ = false;
};

/// The same cursor for readers whose records keep their lines cleaned
/// (cleanLine) and split at blanks, as the converters of files that hold
/// operation blocks do.
class CleanedLineCursor {
public:
  explicit CleanedLineCursor(std::string_view text) : cursor_(text) {}

  /// Reads one line as it stands (a header line); false at the end.
  bool nextRawLine(std::string_view& line) { return cursor_.nextLine(line); }

  /// Sets `line` to the next line that is not blank, cleaned (it holds a
  /// token); false at the end of the text. The line is valid until the next
  /// call.
  bool nextLine(std::string_view& line);

  /// The same, warning at the blank lines passed over after the first
  /// `layoutBlanks` of them; false at the end of the text. The line is
  /// valid until the next call.
  bool nextLine(std::string_view& line, Warnings& warnings,
                std::size_t layoutBlanks = 0);

  /// Gives the line that nextTokenLine returned last once more.
  void holdLine() { cursor_.holdLine(); }

  /// Takes the next line when it is blank; takes nothing and returns false
  /// otherwise.
  bool takeBlankLine() { return cursor_.takeBlankLine(); }

  /// The 1-based number of the last line read; 0 before any.
  std::size_t lineNumber() const { return cursor_.lineNumber(); }

private:
  ListCursor cursor_;
  std::string scratch_;
};

/// A count line: its first token, read as a 32-bit count.
struct CountLine {
  bool present = false; // false when the text ended before it
  std::size_t lineNumber = 0;
  bool readable = false; // its first token is an integer
  std::int64_t value = 0;

  /// Whether it gives a count, one that is not negative.
  bool counts() const { return readable && value >= 0; }
  /// Whether it gives the count `found`.
  bool says(std::size_t found) const {
    return counts() && static_cast<std::uint64_t>(value) == found;
  }
};

/// The count line whose tokens are `tokens`; warned at once when its first
/// token is no integer.
CountLine countLineOf(std::span<const std::string_view> tokens,
                      std::size_t lineNumber, Warnings& warnings);

/// Reads the next line as a count line.
CountLine readCountLine(ListCursor& cursor, Warnings& warnings);

/// Warns at a readable count line that says other than `found`: the records
/// found are the ones kept.
void checkCount(const CountLine& count, std::size_t found, Warnings& warnings);

/// Reads the first header line; true when it names version 2 (the older
/// generation of items and sounds): its last token is "2".
bool readHeaderLine(ListCursor& cursor);

/// Whether a list file has a header line (its version) before its count
/// line.
enum class Header : unsigned char { Absent, Present };

/// Whether a line holds nothing but blanks and CRs.
bool isBlankLine(std::string_view line);

/// What a list file's first lines say: whether its header names version 2,
/// and its count line.
struct ListHead {
  bool older = false;
  CountLine count;
};

/// Reads the header line when the file has one, then the count line.
ListHead readListHead(ListCursor& cursor, Header header, Warnings& warnings);

/// Where the block whose count is token `start` ends, or npos when the
/// tokens end inside it or one of its counts cannot be read. Each operation
/// takes at least two tokens, so a huge count stops at the end of the list.
std::size_t blockEnd(std::span<const std::string_view> tokens,
                     std::size_t start);

/// What a counted line of a record must hold, beyond beginning with a
/// number; true when it does.
using LineCheck = bool (*)(std::span<const std::string_view> tokens);

/// Reads the `count` lines that a record's count announces, each beginning
/// with a number (a trigger's interval, a sequence's duration), handing
/// each to `take(tokens, lineNumber)`. A line that does not begin with one
/// is no such line: the record has fewer than its count says (the count's
/// line, `countLine`, is warned about), and the line is left for the next
/// record. A line that `check` rejects is warned about and still taken.
/// A blank line between counted lines is warned about. Returns false when
/// the text ended first, warned at the last line read.
template <typename Take>
bool readCountedLines(ListCursor& cursor, std::size_t count,
                      std::size_t countLine, LineCheck check,
                      Warnings& warnings, Tokens& tokens, Take&& take);

/// A trigger line: the interval, then a block that ends the line.
bool isTriggerLine(std::span<const std::string_view> tokens);

/// Reads a line that holds one count (an item's faction or trigger count).
/// Returns false, warned, when the text ended first or the count cannot be
/// read.
bool readCountAlone(ListCursor& cursor, Warnings& warnings, Tokens& tokens,
                    std::size_t& count);

/// Reads the next line of a record, which must hold `expected` tokens.
/// Returns false, warned, when the text ended first.
bool readRecordLine(ListCursor& cursor, std::size_t expected,
                    Warnings& warnings, Tokens& tokens);

/// Reads the next line of a record that holds a count and that many tokens.
/// Returns false, warned, when the text ended first.
bool readListLine(ListCursor& cursor, Warnings& warnings, Tokens& tokens);

// --- template definitions --------------------------------------------------

template <typename Take>
bool readCountedLines(ListCursor& cursor, std::size_t count,
                      std::size_t countLine, LineCheck check,
                      Warnings& warnings, Tokens& tokens, Take&& take) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t firstLine = cursor.lineNumber() + 1;
    if (!cursor.nextTokenLine(tokens)) {
      warnings.at(cursor.lineNumber());
      return false;
    }
    if (!isPlainNumber(tokens[0])) {
      // The record ended early; blank lines before what follows it are the
      // layout's.
      cursor.holdLine();
      warnings.at(countLine);
      return true;
    }
    for (std::size_t line = firstLine; line < cursor.lineNumber(); ++line) {
      warnings.at(line); // a blank line inside the record
    }
    if (!check(tokens)) {
      warnings.at(cursor.lineNumber());
    }
    take(std::span<const std::string_view>(tokens), cursor.lineNumber());
  }
  return true;
}

} // namespace morvane

#endif // MODFILE_LIST_CURSOR_H_
