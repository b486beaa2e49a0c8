// The loading pattern's messages and file access.
#include "modfile/module_text.h"

#include "modfile/messages.h"
#include "modfile/number_text.h"
#include "platform/console.h"
#include "platform/files.h"

#include <cstdint>
#include <system_error>

namespace morvane {

bool openModuleText(std::string_view fileName, std::string& text) {
  if (readFile(std::filesystem::path(fileName), text)) {
    return true;
  }
  std::string message;
  message.append(kOpenFailedPrefix).append(fileName).append(kOpenFailedSuffix);
  message.append("\n").append(kOpenFailedHint).append("\n");
  writeOut(message);
  waitForKey();
  return false;
}

std::string& fileBuffer() {
  static std::string buffer;
  return buffer;
}

void reserveFileBuffer(std::initializer_list<std::string_view> fileNames) {
  std::uintmax_t largest = 0;
  for (const std::string_view fileName : fileNames) {
    std::error_code error;
    const std::uintmax_t size =
        std::filesystem::file_size(std::filesystem::path(fileName), error);
    if (!error && size > largest) {
      largest = size;
    }
  }
  std::string& buffer = fileBuffer();
  if (largest < buffer.max_size() / 2) {
    buffer.reserve(2 * static_cast<std::size_t>(largest));
  }
}

LoadStatus loadModuleFile(std::string_view fileName,
                          LoadStatus (*loadText)(std::string_view)) {
  std::string& text = fileBuffer();
  if (!openModuleText(fileName, text)) {
    return LoadStatus::Ended;
  }
  return loadText(text);
}

void printLoading(std::string_view fileName) {
  std::string message;
  message.append(kLoadingPrefix).append(fileName).append(kProgressDots);
  writeOut(message);
  // Shown before the step's work, which takes a while on a large file, and
  // not only with its "done" once a terminal's line ends.
  flushConsole();
}

void printDone() {
  writeOut(kDone);
  writeOut("\n");
}

void printFormatError(std::string_view fileName) {
  std::string message(fileName);
  message.append(kFormatErrorSuffix).append("\n");
  writeOut(message);
}

void warnMalformedLine(std::string_view fileName, std::size_t lineNumber) {
  std::string message;
  message.append(kWarningPrefix).append(fileName).append(kWarningLineWord);
  appendUnsigned(message, lineNumber);
  message.append(kWarningSuffix).append("\n");
  writeOut(message);
}

bool skipHeaderLines(LineReader& lines) {
  std::string_view line;
  return lines.next(line) && lines.next(line);
}

void checkVariablesFile() {
  constexpr std::string_view kVariablesFile = "variables.txt";
  if (canOpenForReading(std::filesystem::path(kVariablesFile))) {
    return;
  }
  std::string message;
  message.append(kOpenFailedPrefix).append(kVariablesFile);
  message.append(kVariablesFailedSuffix).append("\n");
  message.append(kVariablesFailedHint).append("\n");
  writeOut(message);
  waitForKey();
}

} // namespace morvane
