// Fixed fields of record lines, read with no list of the line's tokens, the
// checks of what a field holds, and lists of one-line records; covered by
// the tests of the converters that use them (skills_test.cpp and others).
#ifndef CONVERTERS_LINE_FIELDS_H_
#define CONVERTERS_LINE_FIELDS_H_

#include "modfile/list_cursor.h"
#include "modfile/module_text.h"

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

} // namespace morvane

#endif // CONVERTERS_LINE_FIELDS_H_
