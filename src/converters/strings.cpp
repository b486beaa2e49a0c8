// The strings converter: one line per string, identifier and text.
#include "converters/strings.h"

#include "modfile/module_frame.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"
#include "operations/name_lists.h"

namespace morvane {

std::vector<StringRecord> stringList;

std::size_t stringCount() {
  return stringList.size();
}
std::string_view stringId(std::size_t index) {
  return stringList[index].id;
}

LoadStatus loadStrings() {
  return loadModuleFile(kStringsFile, loadStringsText);
}

LoadStatus loadStringsText(std::string_view text) {
  printLoading(kStringsFile);
  LineReader lines(text);
  // A file too short for its header lines simply has no strings.
  if (skipHeaderLines(lines)) {
    std::string scratch;
    std::vector<std::string_view> tokens;
    std::string_view line;
    while (lines.next(line)) {
      const std::string_view cleaned = cleanLine(line, scratch);
      if (cleaned.empty()) {
        continue;
      }
      splitAt(cleaned, " ", tokens);
      StringRecord record;
      record.id = dropLeadingBytes(tokens[0], 4);
      if (tokens.size() == 2) {
        record.text = tokens[1];
      } else {
        warnMalformedLine(kStringsFile, lines.lineNumber());
      }
      stringList.push_back(std::move(record));
    }
  }
  printDone();
  return LoadStatus::Loaded;
}

void appendStrings(std::string& out) {
  for (const StringRecord& record : stringList) {
    out.append("\t(\"").append(record.id).append("\",\"");
    out.append(record.text).append("\"),\r\n");
  }
}

bool writeStrings(const std::filesystem::path& folder) {
  return writeModuleFile(folder, kStringsFrame, appendStrings);
}

} // namespace morvane
