// The list cursor and the counted-list frame.
#include "modfile/list_cursor.h"

#include "modfile/byte_scan.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"

#include <algorithm>

namespace morvane {

// Reads counted lists out of a text held in memory, by whole lines, by blank-separated tokens or
// token by token across lines. Line reads go through one raw step that moves the position and the
// running line count together; the number reported to callers changes only when a line or token is
// handed out, so warnings after a failed read name the last one returned. The list helpers further
// down build on this: a wrong count or token total is mostly just warned about, and reading goes
// on.
void splitTokens(std::string_view line, Tokens& tokens) {
  tokens.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') {
      ++i;
    }
    if (i > start) {
      tokens.push_back(line.substr(start, i - start));
    }
  }
}

// Gives `end` when no blank is left, since findByte then returns the size of the range.
const char* TokenWalker::findBlank(const char* at, const char* end) {
  const std::size_t found = findByte(
      std::string_view(at, static_cast<std::size_t>(end - at)), 0, ' ');
  return at + found;
}

std::size_t TokenWalker::skipRest() {
  std::size_t count = 0;
  for (std::string_view token; next(token);) {
    ++count;
  }
  return count;
}

// Drops the leading blanks for good but takes no token: a following next() still returns the first
// one.
std::string_view TokenWalker::rest() {
  const std::size_t start = rest_.find_first_not_of(' ');
  rest_ = start == std::string_view::npos ? std::string_view()
                                          : rest_.substr(start);
  return rest_;
}

std::size_t countTokens(std::string_view line) {
  TokenWalker walker(line);
  std::size_t count = 0;
  for (std::string_view token; walker.next(token);) {
    ++count;
  }
  return count;
}

// A CR counts as blank even in mid-line, a tab does not. A line that fails this test therefore has
// at least one token, which lets the readers below use tokens[0] unchecked.
bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \r") == std::string_view::npos;
}

ListCursor::ListCursor(std::string_view text) : text_(text) {
  if (text_.starts_with(kByteOrderMark)) {
    first_ = position_ = kByteOrderMark.size();
  }
}

ListCursor::ListCursor(std::string_view text, std::size_t position)
    : ListCursor(text) {
  // The larger of the two keeps a position of 0 from stepping back into a byte order mark. Holding
  // the same place makes an early holdLine() stay here.
  position_ = std::max(position_, position);
  heldPosition_ = position_;
}

bool ListCursor::nextLine(std::string_view& line) {
  if (!rawLine(line)) {
    return false;
  }
  lineNumber_ = rawLineNumber_;
  return true;
}

bool ListCursor::nextFilledLine(std::string_view& line) {
  for (;;) {
    // Saved anew before each raw line, so on return the held place is the start of the filled line
    // itself, after the blanks. Reading it again after holdLine() does not report those blanks
    // twice.
    heldPosition_ = position_;
    heldLine_ = currentLine_;
    if (!rawLine(line)) {
      return false;
    }
    if (!isBlankLine(line)) {
      lineNumber_ = rawLineNumber_;
      return true;
    }
  }
}

bool ListCursor::nextFilledLine(std::string_view& line, Warnings& warnings,
                                std::size_t layoutBlanks) {
  const std::size_t firstLine = currentLine_;
  if (!nextFilledLine(line)) {
    return false;
  }
  // The lines passed over are the blank ones before the line returned.
  const std::size_t blanks = lineNumber_ - firstLine;
  for (std::size_t i = layoutBlanks; i < blanks; ++i) {
    warnings.at(firstLine + i);
  }
  return true;
}

bool ListCursor::nextTokenLine(Tokens& tokens) {
  std::string_view line;
  if (!nextFilledLine(line)) {
    return false;
  }
  splitTokens(line, tokens);
  return true;
}

bool ListCursor::nextTokenLine(Tokens& tokens, Warnings& warnings,
                               std::size_t layoutBlanks) {
  std::string_view line;
  if (!nextFilledLine(line, warnings, layoutBlanks)) {
    return false;
  }
  splitTokens(line, tokens);
  return true;
}

bool ListCursor::takeBlankLine() {
  const std::size_t position = position_;
  const std::size_t currentLine = currentLine_;
  std::string_view line;
  if (rawLine(line) && isBlankLine(line)) {
    return true; // a layout's line: lineNumber() still names the last filled
  }
  // Position and line count go back together, or later line numbers would be off by one.
  position_ = position;
  currentLine_ = currentLine;
  return false;
}

// Goes back to where the last nextFilledLine() began its final raw read. nextLine() and
// nextToken() do not move that place, so after them this would go back further than one line.
void ListCursor::holdLine() {
  position_ = heldPosition_;
  currentLine_ = heldLine_;
}

bool ListCursor::nextToken(std::string_view& token) {
  // Blanks, LFs and the CRs before a line's LF (or the text's end) lie
  // between tokens; any other CR is part of its token.
  for (;;) {
    if (position_ >= text_.size()) {
      return false;
    }
    const char byte = text_[position_];
    if (byte == ' ') {
      ++position_;
    } else if (byte == '\n') {
      ++currentLine_;
      ++position_;
    } else if (byte == '\r' && crRunEndsLine(position_)) {
      // Stops at the LF, not past it, so that the next round counts the line.
      position_ = crRunEnd(position_);
    } else {
      break;
    }
  }
  const std::size_t start = position_;
  while (position_ < text_.size()) {
    const char byte = text_[position_];
    if (byte == ' ' || byte == '\n') {
      break;
    }
    if (byte == '\r') {
      const std::size_t runEnd = crRunEnd(position_);
      if (runEnd == text_.size() || text_[runEnd] == '\n') {
        break;
      }
      // These CRs stand inside the token, so the whole run is kept and the scan goes on behind it.
      position_ = runEnd;
      continue;
    }
    ++position_;
  }
  token = text_.substr(start, position_ - start);
  lineNumber_ = currentLine_;
  std::size_t before = start;
  // Looks back over blanks to tell whether the token is its line's first. Stopping at `first_`
  // makes a token right after a byte order mark count as one.
  while (before > first_ && text_[before - 1] == ' ') {
    --before;
  }
  beganLine_ = before == first_ || text_[before - 1] == '\n';
  return true;
}

std::size_t ListCursor::crRunEnd(std::size_t position) const {
  while (position < text_.size() && text_[position] == '\r') {
    ++position;
  }
  return position;
}

bool ListCursor::crRunEndsLine(std::size_t position) const {
  const std::size_t end = crRunEnd(position);
  return end == text_.size() || text_[end] == '\n';
}

bool ListCursor::rawLine(std::string_view& line) {
  if (position_ >= text_.size()) {
    return false;
  }
  const std::size_t end = findByte(text_, position_, '\n');
  line = text_.substr(position_, end - position_);
  while (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  // Kept apart from lineNumber_, so that blank lines passed over or taken do not change the number
  // callers see.
  rawLineNumber_ = currentLine_;
  ++currentLine_;
  position_ = end < text_.size() ? end + 1 : text_.size();
  return true;
}

bool CleanedLineCursor::nextLine(std::string_view& line) {
  std::string_view raw;
  if (!cursor_.nextFilledLine(raw)) {
    return false;
  }
  line = cleanLine(raw, scratch_);
  return true;
}

bool CleanedLineCursor::nextLine(std::string_view& line, Warnings& warnings,
                                 std::size_t layoutBlanks) {
  std::string_view raw;
  if (!cursor_.nextFilledLine(raw, warnings, layoutBlanks)) {
    return false;
  }
  line = cleanLine(raw, scratch_);
  return true;
}

CountLine countLineOf(std::span<const std::string_view> tokens,
                      std::size_t lineNumber, Warnings& warnings) {
  CountLine count;
  count.present = true;
  count.lineNumber = lineNumber;
  if (!tokens.empty() && isInteger(tokens[0])) {
    count.readable = true;
    count.value = parseInt32(tokens[0]);
  } else {
    warnings.at(lineNumber);
  }
  return count;
}

CountLine readCountLine(ListCursor& cursor, Warnings& warnings) {
  // Blank lines are not skipped here: an empty line is taken as the count line, and gets a warning
  // as unreadable.
  std::string_view line;
  if (!cursor.nextLine(line)) {
    return CountLine();
  }
  // Only the first token counts: a line of any length costs no more.
  TokenWalker walker(line);
  std::string_view first;
  const std::span<const std::string_view> tokens(&first,
                                                 walker.next(first) ? 1 : 0);
  return countLineOf(tokens, cursor.lineNumber(), warnings);
}

void checkCount(const CountLine& count, std::size_t found, Warnings& warnings) {
  // An unreadable count was already warned about in countLineOf(), so it is not reported again.
  if (count.present && count.readable && !count.says(found)) {
    warnings.at(count.lineNumber);
  }
}

bool readHeaderLine(ListCursor& cursor) {
  std::string_view line;
  if (!cursor.nextLine(line)) {
    return false;
  }
  TokenWalker walker(line);
  std::string_view last;
  for (std::string_view token; walker.next(token);) {
    last = token;
  }
  return last == "2";
}

ListHead readListHead(ListCursor& cursor, Header header, Warnings& warnings) {
  ListHead head;
  // The header must be read before the count, and without one no line is consumed for it.
  head.older = header == Header::Present && readHeaderLine(cursor);
  head.count = readCountLine(cursor, warnings);
  return head;
}

// A block is an operation count, then for each operation a code, an operand count and the
// operands. For "2 30 1 5 31 0" from 0, the first operation moves the position from 1 to 4 and the
// second to 6, the end.
std::size_t blockEnd(std::span<const std::string_view> tokens,
                     std::size_t start) {
  std::size_t operations = 0;
  if (start >= tokens.size() || !readCount(tokens[start], operations)) {
    return std::string_view::npos;
  }
  std::size_t position = start + 1;
  for (std::size_t i = 0; i < operations; ++i) {
    std::size_t operands = 0;
    // The position never passes the size, so the subtractions cannot wrap; comparing operands with
    // what is left, instead of adding them, keeps a huge count from overflowing.
    if (tokens.size() - position < 2 ||
        !readCount(tokens[position + 1], operands) ||
        operands > tokens.size() - position - 2) {
      return std::string_view::npos;
    }
    position += 2 + operands;
  }
  return position;
}

bool isTriggerLine(std::span<const std::string_view> tokens) {
  // Token 0 is not examined; the block from token 1 must use up the line exactly. A failed block
  // gives npos, which matches no size.
  return blockEnd(tokens, 1) == tokens.size();
}

bool readCountAlone(ListCursor& cursor, Warnings& warnings, Tokens& tokens,
                    std::size_t& count) {
  if (!cursor.nextTokenLine(tokens)) {
    warnings.at(cursor.lineNumber());
    return false;
  }
  if (!readCount(tokens[0], count)) {
    warnings.at(cursor.lineNumber());
    return false;
  }
  if (tokens.size() != 1) {
    warnings.at(cursor.lineNumber());
  }
  return true;
}

bool readRecordLine(ListCursor& cursor, std::size_t expected,
                    Warnings& warnings, Tokens& tokens) {
  if (!cursor.nextTokenLine(tokens)) {
    warnings.at(cursor.lineNumber());
    return false;
  }
  // A wrong token total still returns true, so callers must check the size before indexing.
  if (tokens.size() != expected) {
    warnings.at(cursor.lineNumber());
  }
  return true;
}

bool readListLine(ListCursor& cursor, Warnings& warnings, Tokens& tokens) {
  if (!cursor.nextTokenLine(tokens)) {
    warnings.at(cursor.lineNumber());
    return false;
  }
  std::size_t count = 0;
  // "3 7 8 9" passes: four tokens less the count itself are 3.
  if (!readCount(tokens[0], count) || tokens.size() - 1 != count) {
    warnings.at(cursor.lineNumber());
  }
  return true;
}

} // namespace morvane
