// The loading pattern's messages and file access.
#include "modfile/module_text.h"

#include "modfile/messages.h"
#include "modfile/number_text.h"

#include <cstdint>

namespace morvane {

// Fetches module files for the loaders and prints what the user sees around that work: progress,
// failures and malformed-line warnings. A failed open is reported here and waits for a key, but
// ending the run is left to the caller. formatVersion peeks at the first line through a reader of
// its own, while skipHeaderLines advances the caller's reader. checkRecordCount warns directly,
// without the repeat check that Warnings makes.
bool readModuleText(const InputFiles& inputs, std::string_view fileName,
                    std::string& text, Console& console) {
  if (inputs.read(fileName, text)) {
    return true;
  }
  console.out(kOpenFailedPrefix);
  console.out(fileName);
  console.out(kOpenFailedSuffix);
  console.out("\n");
  console.out(kOpenFailedHint);
  console.out("\n");
  console.waitForKey();
  return false;
}

void printLoading(Console& console, std::string_view fileName) {
  if (!console.showsProgress()) {
    return;
  }
  console.out(kLoadingPrefix);
  console.out(fileName);
  console.out(kProgressDots);
  // Shown before the step's work, which takes a while on a large file, and
  // not only with its "done" once a terminal's line ends.
  console.show();
}

void printDone(Console& console) {
  if (!console.showsProgress()) {
    return;
  }
  console.out(kDone);
  console.out("\n");
}

void printFormatError(Console& console, std::string_view fileName) {
  console.out(fileName);
  console.out(kFormatErrorSuffix);
  console.out("\n");
}

void warnMalformedLine(Console& console, std::string_view fileName,
                       std::size_t lineNumber) {
  std::string number;
  appendUnsigned(number, lineNumber);
  console.out(kWarningPrefix);
  console.out(fileName);
  console.out(kWarningLineWord);
  console.out(number);
  console.out(kWarningSuffix);
  console.out("\n");
}

void checkRecordCount(Console& console, std::string_view fileName,
                      std::string_view countLine, std::size_t lineNumber,
                      std::size_t found) {
  // Only the leading number counts, so "12 0" gives 12, and a line without digits gives 0, which
  // matches an empty file.
  const std::int32_t count = parseInt32(countLine);
  // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
  if (count < 0 || static_cast<std::size_t>(count) != found) {
    warnMalformedLine(console, fileName, lineNumber);
  }
}

std::string_view formatVersion(std::string_view text) {
  LineReader lines(text);
  std::string_view line;
  if (!lines.next(line)) {
    return {};
  }
  line = withoutByteOrderMark(line);
  while (!line.empty() && line.back() == ' ') {
    line.remove_suffix(1);
  }
  const std::size_t blank = line.rfind(' ');
  return blank == std::string_view::npos ? line : line.substr(blank + 1);
}

bool skipHeaderLines(LineReader& lines) {
  std::string_view line;
  return lines.next(line) && lines.next(line);
}

void checkVariablesFile(const InputFiles& inputs, Console& console) {
  constexpr std::string_view kVariablesFile = "variables.txt";
  if (inputs.canOpen(kVariablesFile)) {
    return;
  }
  console.out(kOpenFailedPrefix);
  console.out(kVariablesFile);
  console.out(kVariablesFailedSuffix);
  console.out("\n");
  console.out(kVariablesFailedHint);
  console.out("\n");
  console.waitForKey();
}

} // namespace morvane
