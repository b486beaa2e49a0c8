// Fixed fields of record lines, read with no list of the line's tokens, the
// checks of what a field holds, and lists of one-line records, kept as
// where each line begins; covered by the tests of the converters that use
// them (meshes_test.cpp, skills_test.cpp and others).
#ifndef CONVERTERS_LINE_FIELDS_H_
#define CONVERTERS_LINE_FIELDS_H_

#include "modfile/list_cursor.h"
#include "modfile/module_text.h"
#include "modfile/offset_list.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

/// Sets `fields` to the next tokens that `walker` gives, in order; returns
/// how many it gave, the fields after them left empty.
std::size_t takeFields(TokenWalker& walker, std::span<std::string_view> fields);

/// Sets `fields` to the first tokens of `line`; true when the line holds
/// exactly that many.
bool readFields(std::string_view line, std::span<std::string_view> fields);

/// The id that `token` gives: the token less `prefix`, the file's prefix;
/// the token whole when it lacks it (the build would add one), and then
/// `wellFormed` is cleared.
std::string_view idWithout(std::string_view token, std::string_view prefix,
                           bool& wellFormed);

/// Whether every token is an integer (isInteger), as the build's %d writes.
bool allIntegers(std::initializer_list<std::string_view> tokens);

/// Whether every token is a plain number (isPlainNumber), as a float field
/// holds.
bool allPlainNumbers(std::span<const std::string_view> tokens);

/// Reads an integer token that fits in 64 bits into `value`; false, `value`
/// unchanged, for any other token.
bool readInt64(std::string_view token, std::int64_t& value);

/// Appends `floats` as float literals (appendFloat), separated by commas.
void appendFloats(std::string& out, std::span<const std::string_view> floats);

/// Reads the header line when the file has one, then the count line,
/// warning at the first of the two that the text lacks.
ListHead readHead(ListCursor& cursor, Header header, Warnings& warnings);

/// Reads a list file whose records are lines: the head, then for each line
/// that is not blank one record, which `readRecord(cursor, line,
/// lineNumber, record)` fills (and may take further lines of the cursor
/// for). Blank lines between records are warned at, and a count line that
/// says other than the records found.
template <typename Record, typename ReadRecord>
void readLineRecords(std::string_view text, Header header, Warnings& warnings,
                     std::vector<Record>& list, ReadRecord&& readRecord) {
  ListCursor cursor(text);
  const ListHead head = readHead(cursor, header, warnings);
  const std::size_t before = list.size();
  std::string_view line;
  while (cursor.nextFilledLine(line, warnings)) {
    Record record;
    readRecord(cursor, line, cursor.lineNumber(), record);
    list.push_back(std::move(record));
  }
  checkCount(head.count, list.size() - before, warnings);
}

/// The records of a data-only file, kept as where each begins in the file's
/// text, which the run keeps: a record costs four bytes however short its
/// lines, and is read again from where it begins whenever it is asked for,
/// by the reader that loaded it, its warnings shown nowhere. Its reader
/// must read a record from its own lines alone.
template <typename Record> class KeptRecords {
public:
  /// Reads record `index` again from `start`, where it begins in `text`.
  using ReadAgain = Record (*)(std::string_view text, std::size_t start,
                               std::size_t index);

  /// Empties the list, for records of `text` that `readAgain` reads.
  void reset(std::string_view text, ReadAgain readAgain) {
    text_ = text;
    readAgain_ = readAgain;
    starts_.clear();
  }

  /// Adds the record that begins at `start` of the text.
  void add(std::size_t start) { starts_.add(start); }

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return size() == 0; }
  void clear() { starts_.clear(); }

  /// Record `index` (below size()), read again.
  Record operator[](std::size_t index) const {
    return readAgain_(text_, starts_[index], index);
  }

private:
  std::string_view text_;
  ReadAgain readAgain_ = nullptr;
  OffsetList starts_;
};

/// Where `part`, a view into `text`, begins in it.
inline std::size_t offsetIn(std::string_view text, std::string_view part) {
  return static_cast<std::size_t>(part.data() - text.data());
}

/// Fills `record` from its first line `line` (and further lines that it
/// takes from `cursor`), warning at `warnings`.
template <typename Record>
using ReadLineRecord = void (*)(ListCursor& cursor, std::string_view line,
                                std::size_t lineNumber, Warnings& warnings,
                                Record& record);

/// The record whose first line begins at `start`, read again by `Read`.
template <typename Record, ReadLineRecord<Record> Read>
Record readLineAgain(std::string_view text, std::size_t start, std::size_t) {
  ListCursor cursor(text, start);
  std::string_view line;
  (void)cursor.nextFilledLine(line); // the record's line, found before
  Warnings none;
  Record record;
  Read(cursor, line, cursor.lineNumber(), none, record);
  return record;
}

/// Reads a list file whose records are lines, as readLineRecords does, into
/// `list`, each record read by `Read`; whatever `list` held is gone, and
/// `text` must outlive it.
template <typename Record, ReadLineRecord<Record> Read>
void keepLineRecords(std::string_view text, Header header, Warnings& warnings,
                     KeptRecords<Record>& list) {
  list.reset(text, readLineAgain<Record, Read>);
  ListCursor cursor(text);
  const ListHead head = readHead(cursor, header, warnings);
  std::string_view line;
  while (cursor.nextFilledLine(line, warnings)) {
    list.add(offsetIn(text, line));
    Record record;
    Read(cursor, line, cursor.lineNumber(), warnings, record);
  }
  checkCount(head.count, list.size(), warnings);
}

/// The list that a run keeps a kind's records in, by the kind's record
/// type: a vector, unless the kind's header names another (KeptRecords).
template <typename Record> struct RecordListOf {
  using Type = std::vector<Record>;
};
template <typename Record>
using RecordList = typename RecordListOf<Record>::Type;

} // namespace morvane

#endif // CONVERTERS_LINE_FIELDS_H_
