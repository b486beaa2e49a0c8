// The records that carry a trigger list, read line by line.
#include "converters/trigger_records.h"

#include "converters/names_mode.h"
#include "modfile/module_text.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"

#include <cstdint>

namespace morvane {
namespace {

// Whether a line as read begins with a number, as a trigger line begins
// with its interval; a blank line does not.
bool beginsWithNumber(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return false;
  }
  const std::size_t end = line.find(' ', start);
  return isPlainNumber(line.substr(start, end - start));
}

// How many of the lines after the current one, up to `most`, are trigger
// lines, counting from the first and stopping at the first that is not.
std::size_t triggerLinesAhead(LineReader ahead, std::size_t most) {
  std::size_t found = 0;
  std::string_view line;
  while (found < most && ahead.next(line) && beginsWithNumber(line)) {
    ++found;
  }
  return found;
}

} // namespace

TriggerRecordReader::TriggerRecordReader(std::string_view text,
                                         Console& console,
                                         std::string_view fileName)
    : lines_(text), console_(console), fileName_(fileName) {
  std::string_view header;
  if (!lines_.next(header) || !lines_.next(countLine_)) {
    warnMalformedLine(console_, fileName_, lines_.lineNumber() + 1);
    lines_ = LineReader(std::string_view()); // no record follows
    return;
  }
  hasCountLine_ = true;
  countLineNumber_ = lines_.lineNumber();
}

bool TriggerRecordReader::nextRecord(
    std::span<const std::string_view>& fields) {
  std::string_view line;
  while (lines_.next(line)) {
    const std::string_view cleaned = cleanLine(line, scratch_);
    if (cleaned.empty()) {
      continue;
    }
    splitAt(cleaned, " ", tokens_);
    firstLineNumber_ = lines_.lineNumber();
    const std::size_t beforeCount =
        tokens_.size() >= 2 ? tokens_.size() - 1 : tokens_.size();
    fields = std::span<const std::string_view>(tokens_).first(beforeCount);
    return true;
  }
  return false;
}

void TriggerRecordReader::readTriggers(
    std::size_t fieldCount, bool fieldsWellFormed,
    std::vector<SimpleTriggerRecord>& triggers) {
  bool wellFormed = fieldsWellFormed && tokens_.size() == fieldCount + 1;
  std::size_t count = 0;
  if (tokens_.size() < 2 || !readCount(tokens_.back(), count)) {
    wellFormed = false;
  }
  const std::size_t lines = triggerLinesAhead(lines_, count);
  if (lines < count) {
    wellFormed = false;
  }
  if (!wellFormed) {
    warnMalformedLine(console_, fileName_, firstLineNumber_);
  }
  // Every line to be read is there, so the text cannot end first. The
  // record's fields are copied out by now: the first line's scratch texts
  // serve the trigger lines.
  (void)readTriggerList(lines_, static_cast<std::int32_t>(lines), console_,
                        fileName_, triggers, scratch_, tokens_);
}

void TriggerRecordReader::checkCount(std::size_t found) {
  if (hasCountLine_) {
    checkRecordCount(console_, fileName_, countLine_, countLineNumber_, found);
  }
}

void appendListIndex(std::string& out,
                     std::span<const std::string_view> bareNames,
                     std::string_view token) {
  const bool none =
      !token.empty() && token.find_first_not_of('0') == std::string_view::npos;
  if (none) {
    appendUnquoted(out, token);
  } else {
    appendBareNameOrToken(out, bareNames, token);
  }
}

} // namespace morvane
