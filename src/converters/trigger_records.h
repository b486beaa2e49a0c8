// What the files of presentations, scene props and map icons share: after
// the header and count lines, each record is a first line that ends with
// its trigger count, that many trigger lines, and blank lines; covered by
// the tests of those three converters.
#ifndef CONVERTERS_TRIGGER_RECORDS_H_
#define CONVERTERS_TRIGGER_RECORDS_H_

#include "converters/simple_triggers.h"
#include "modfile/list_cursor.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// Walks the records of one such file, line by line. A blank line is no
/// record and no trigger line: it is warned about and skipped, but for the
/// two that end each record in the layout and those after the last record.
/// The trigger list of a record takes the lines that its count announces,
/// but never one that does not begin with a number (a trigger line begins
/// with its interval): a count that says more than the lines that follow
/// cannot take the next record.
class TriggerRecordReader {
public:
  /// Reads the header and count lines of `text`, the text of `fileName`. A
  /// text too short for them has no records: the line that is missing gets
  /// the malformed-line warning.
  TriggerRecordReader(std::string_view text, Console& console,
                      std::string_view fileName);

  /// The fields of a record's first line that nextRecord gives at most.
  static constexpr std::size_t kMostFields = 8;

  /// Sets `fields` to the cleaned tokens of the next record's first line
  /// but its last, the trigger count (all of them when the line holds one
  /// token only), the first kMostFields of them at most; false at the end
  /// of the text. The views last until readTriggers, which reads the
  /// trigger lines into the same storage.
  bool nextRecord(std::span<const std::string_view>& fields);

  /// Reads the triggers of the record that nextRecord gave last. Its first
  /// line gets one malformed-line warning when it holds other than
  /// `fieldCount` fields and the count, when the count is not a number of
  /// 0 or more, when fewer trigger lines follow than it says, or when
  /// `fieldsWellFormed` is false; each malformed trigger line gets its own.
  void readTriggers(std::size_t fieldCount, bool fieldsWellFormed,
                    std::vector<SimpleTriggerRecord>& triggers);

  /// Warns at the count line when it does not say `found` records.
  void checkCount(std::size_t found);

private:
  CleanedLineCursor lines_;
  Console& console_;
  std::string_view fileName_;
  Warnings warnings_;
  bool hasCountLine_ = false;
  std::string_view countLine_;
  std::size_t countLineNumber_ = 0;
  std::size_t records_ = 0; // read so far
  // The record's first line: its first fields, how many tokens it holds,
  // and its last.
  std::array<std::string_view, kMostFields> fields_;
  std::size_t tokenCount_ = 0;
  std::string_view lastToken_;
  std::size_t firstLineNumber_ = 0; // of the record that nextRecord gave
  std::vector<std::size_t> triggerWarnings_; // lines, warned after the first
};

/// Appends a field that holds an index into a list file, where 0 stands
/// for none: 0 as the number, any other index as the bare name that
/// `bareNames` has for it (see names_mode.h), or, where there is none, as
/// an unquoted token.
void appendListIndex(std::string& out,
                     std::span<const std::string_view> bareNames,
                     std::string_view token);

} // namespace morvane

#endif // CONVERTERS_TRIGGER_RECORDS_H_
