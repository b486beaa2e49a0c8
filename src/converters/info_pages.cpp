// The info pages converter: the header and count lines, then per page one
// line `ip_<id> <name> <text>`, the text on the next line when it begins
// with a line break.
#include "converters/info_pages.h"

#include "converters/line_fields.h"
#include "modfile/text_clean.h"

#include <array>

namespace morvane {

// clang-format off
const ModuleFrame kInfoPagesFrame = {
    "module_info_pages.py", "module_info_pages.py",
    "from header_common import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "info_pages = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "ip_";

// Takes the line after a page line of two tokens as the rest of the page's
// text when it can be one: the build turns a text's blanks into "_", so it
// holds none (an empty line is a text of the line break alone). Any other
// line is left for the next page.
bool takeTextLine(ListCursor& cursor, std::string_view& text) {
  ListCursor ahead = cursor;
  std::string_view line;
  if (!ahead.nextLine(line) || line.find(' ') != std::string_view::npos) {
    return false;
  }
  cursor = ahead;
  text = line;
  return true;
}

void readPage(ListCursor& cursor, std::string_view line, std::size_t lineNumber,
              Warnings& warnings, InfoPageRecord& record) {
  std::array<std::string_view, 3> fields;
  TokenWalker walker(line);
  const std::size_t taken = takeFields(walker, fields);
  std::string_view extra;
  bool lineFits = taken == fields.size() && !walker.next(extra);
  bool idKept = true;
  record.id = idWithout(fields[0], kIdPrefix, idKept);
  record.name = fields[1];
  record.text = fields[2];
  if (taken == 2) {
    // The build writes a blank before the text: the line is its own when
    // the text is empty or begins with a line break, but not once that
    // blank is lost (trimmed by hand), whatever follows.
    record.textAfterLineBreak = takeTextLine(cursor, record.text);
    lineFits = line.back() == ' ';
  }
  if (!lineFits || !idKept) {
    warnings.at(lineNumber);
  }
}

void appendPage(std::string& out, const InfoPageRecord& record) {
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  appendQuoted(out, record.name);
  out.append(",\"");
  if (record.textAfterLineBreak) {
    appendEscaped(out, "\n");
  }
  appendEscaped(out, record.text);
  out.append("\"),\r\n");
}

} // namespace

LoadStatus loadInfoPagesText(std::string_view text, Console& console,
                             KeptRecords<InfoPageRecord>& pages) {
  printLoading(console, kInfoPagesFile);
  Warnings warnings(console, kInfoPagesFile);
  keepLineRecords<InfoPageRecord, readPage>(text, Header::Present, warnings,
                                            pages);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeInfoPages(OutputFolder& folder,
                    const KeptRecords<InfoPageRecord>& pages,
                    Console& console) {
  return writeModuleFile(
      folder, kInfoPagesFrame, console, pages.size(),
      [&](std::string& out, std::size_t i) { appendPage(out, pages[i]); });
}

} // namespace morvane
