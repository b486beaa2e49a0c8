// The records that carry a trigger list, read line by line.
#include "converters/trigger_records.h"

#include "converters/names_mode.h"
#include "modfile/module_text.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <algorithm>
#include <cstdint>

namespace morvane {

// The layout ends each record with two blank lines.
constexpr std::size_t kBlankLinesAfterARecord = 2;

TriggerRecordReader::TriggerRecordReader(std::string_view text,
                                         Console& console,
                                         std::string_view fileName)
    : lines_(text), console_(console), fileName_(fileName),
      warnings_(console, fileName) {
  std::string_view header;
  if (!lines_.nextRawLine(header) || !lines_.nextRawLine(countLine_)) {
    warnings_.at(lines_.lineNumber() + 1);
    lines_ = CleanedLineCursor(std::string_view()); // no record follows
    return;
  }
  hasCountLine_ = true;
  countLineNumber_ = lines_.lineNumber();
}

bool TriggerRecordReader::nextRecord(
    std::span<const std::string_view>& fields) {
  std::string_view line;
  if (!lines_.nextLine(line, warnings_,
                       records_ > 0 ? kBlankLinesAfterARecord : 0)) {
    return false;
  }
  ++records_;
  firstLineNumber_ = lines_.lineNumber();
  TokenWalker tokens(line);
  tokenCount_ = 0;
  for (std::string_view token; tokens.next(token);) {
    if (tokenCount_ < fields_.size()) {
      fields_[tokenCount_] = token;
    }
    lastToken_ = token;
    ++tokenCount_;
  }
  const std::size_t beforeCount =
      tokenCount_ >= 2 ? tokenCount_ - 1 : tokenCount_;
  fields = std::span<const std::string_view>(fields_).first(
      std::min(beforeCount, fields_.size()));
  return true;
}

void TriggerRecordReader::readTriggers(
    std::size_t fieldCount, bool fieldsWellFormed,
    std::vector<SimpleTriggerRecord>& triggers) {
  bool wellFormed = fieldsWellFormed && tokenCount_ == fieldCount + 1;
  std::size_t count = 0;
  if (tokenCount_ < 2 || !readCount(lastToken_, count)) {
    wellFormed = false;
  }
  // The record's fields are copied out by now: their storage serves the
  // trigger lines. A trigger line's faults and the blank lines inside the
  // list are warned about after the first line's.
  triggerWarnings_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t before = lines_.lineNumber();
    std::string_view line;
    if (!lines_.nextLine(line)) {
      wellFormed = false;
      break;
    }
    std::string_view interval;
    (void)TokenWalker(line).next(interval); // a cleaned line holds one
    if (!isPlainNumber(interval)) {
      lines_.holdLine(); // the next record's first line
      wellFormed = false;
      break;
    }
    for (std::size_t blank = before + 1; blank < lines_.lineNumber(); ++blank) {
      triggerWarnings_.push_back(blank);
    }
    SimpleTriggerRecord trigger;
    if (!readSimpleTrigger(line, trigger)) {
      triggerWarnings_.push_back(lines_.lineNumber());
    }
    triggers.push_back(std::move(trigger));
  }
  if (!wellFormed) {
    warnings_.at(firstLineNumber_);
  }
  for (const std::size_t line : triggerWarnings_) {
    warnings_.at(line);
  }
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
