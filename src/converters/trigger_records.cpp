// The records that carry a trigger list, read line by line.
#include "converters/trigger_records.h"

#include "converters/names_mode.h"
#include "modfile/module_text.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"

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
  if (!lines_.nextTokenLine(tokens_, warnings_,
                            records_ > 0 ? kBlankLinesAfterARecord : 0)) {
    return false;
  }
  ++records_;
  firstLineNumber_ = lines_.lineNumber();
  const std::size_t beforeCount =
      tokens_.size() >= 2 ? tokens_.size() - 1 : tokens_.size();
  fields = std::span<const std::string_view>(tokens_).first(beforeCount);
  return true;
}

void TriggerRecordReader::readTriggers(
    std::size_t fieldCount, bool fieldsWellFormed,
    std::vector<SimpleTriggerRecord>& triggers) {
  bool wellFormed = fieldsWellFormed && tokens_.size() == fieldCount + 1;
  std::size_t count = 0;
  if (tokens_.size() < 2 || !readCount(tokens_.back(), count)) {
    wellFormed = false;
  }
  // The record's fields are copied out by now: their storage serves the
  // trigger lines. A trigger line's faults and the blank lines inside the
  // list are warned about after the first line's.
  triggerWarnings_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t before = lines_.lineNumber();
    if (!lines_.nextTokenLine(tokens_)) {
      wellFormed = false;
      break;
    }
    if (!isPlainNumber(tokens_[0])) {
      lines_.holdLine(); // the next record's first line
      wellFormed = false;
      break;
    }
    for (std::size_t line = before + 1; line < lines_.lineNumber(); ++line) {
      triggerWarnings_.push_back(line);
    }
    SimpleTriggerRecord trigger;
    if (!readSimpleTrigger(tokens_, trigger)) {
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
