// The strings converter: one line per string, identifier and text.
#include "converters/strings.h"

#include "modfile/list_cursor.h"
#include "modfile/text_clean.h"

namespace morvane {

// No import lines are needed, as the records hold nothing but quoted literals.
const ModuleFrame kStringsFrame = {
    "module_strings.py", "module_strings.py", "", "strings = [\r\n", "", "]"};

namespace {

// The line "str_yes Yes" becomes a tab and then ("yes","Yes"), with the prefix already cut off by
// the loader.
void appendString(std::string& out, const StringRecord& record) {
  out.append("\t(\"").append(record.id).append("\",\"");
  out.append(record.text).append("\"),\r\n");
}

} // namespace

LoadStatus loadStringsText(std::string_view text, Console& console,
                           std::vector<StringRecord>& strings) {
  printLoading(console, kStringsFile);
  LineReader lines(text);
  // A file too short for its header lines simply has no strings.
  if (skipHeaderLines(lines)) {
    readCleanedLines(lines, [&](std::string_view line, std::size_t lineNumber) {
      TokenWalker tokens(line);
      std::string_view id;
      std::string_view shown;
      (void)tokens.next(id); // a cleaned line holds one
      StringRecord record;
      record.id = dropLeadingBytes(id, 4);
      if (tokens.next(shown) && tokens.atEnd()) {
        record.text = shown;
      } else {
        warnMalformedLine(console, kStringsFile, lineNumber);
      }
      strings.push_back(std::move(record));
    });
  }
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeStrings(OutputFolder& folder,
                  const std::vector<StringRecord>& strings, Console& console) {
  return writeModuleFile(
      folder, kStringsFrame, console, strings.size(),
      [&](std::string& out, std::size_t i) { appendString(out, strings[i]); });
}

} // namespace morvane
