// The readers of the list files that no kind reads: the global variables
// and the quick strings, whose entries the names mode names operands by.
// Neither holds a list of any length in a line, so a line's tokens are
// walked, never stored.
#include "converters/identifier_lists.h"

#include "modfile/line_reader.h"
#include "modfile/list_cursor.h"
#include "modfile/module_text.h"
#include "modfile/number_text.h"

namespace morvane {
namespace {

constexpr std::string_view kVariablesFile = "variables.txt";
constexpr std::string_view kQuickStringsFile = "quick_strings.txt";

// --- the readers ----------------------------------------------------------

void readVariables(std::string_view text, Console&, const IdSink& ids) {
  // The build strips blanks, tabs, CRs, LFs, vertical tabs and form feeds
  // from an entry's ends, and takes no entry of a line that is empty then.
  // Every other byte counts, a byte-order mark too: the compiler keeps it
  // as part of the first name.
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  LineReader lines(text);
  std::string_view line;
  while (lines.next(line)) {
    const std::size_t first = line.find_first_not_of(kBlanks);
    if (first != std::string_view::npos) {
      const std::size_t last = line.find_last_not_of(kBlanks);
      ids(line.substr(first, last - first + 1));
    }
  }
}

// Line 1 the count; each entry `key text`. The id of an entry is its text;
// a line of other than two tokens keeps its place without one.
void readQuickStrings(std::string_view text, Console& console,
                      const IdSink& ids) {
  ListCursor cursor(text);
  Warnings warnings(console, kQuickStringsFile);
  const ListHead head = readListHead(cursor, Header::Absent, warnings);
  std::size_t found = 0;
  std::string_view line;
  while (cursor.nextFilledLine(line)) {
    TokenWalker walker(line);
    std::string_view key;
    std::string_view entry;
    std::string_view more;
    ++found;
    if (walker.next(key) && walker.next(entry) && !walker.next(more)) {
      ids(entry);
    } else {
      ids({});
      warnings.at(cursor.lineNumber());
    }
  }
  checkCount(head.count, found, warnings);
}

} // namespace

const std::array<ListFile, kListFileCount> kListFiles = {{
    {kVariablesFile, OperandTag::Variable, "", readVariables},
    {kQuickStringsFile, OperandTag::QuickString, "", readQuickStrings},
}};

const ListFile* listFileFor(OperandTag tag) {
  for (const ListFile& file : kListFiles) {
    if (file.tag == tag) {
      return &file;
    }
  }
  return nullptr;
}

} // namespace morvane
