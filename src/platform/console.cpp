// Console byte output shared by every platform; the key wait lives in the
// per-platform key_wait files.
#include "platform/console.h"

#include <cstdio>

namespace morvane {
namespace {

ConsoleCapture* capture = nullptr;

} // namespace

void setConsoleCapture(ConsoleCapture* newCapture) {
  capture = newCapture;
}

ConsoleCapture* consoleCapture() {
  return capture;
}

void writeOut(std::string_view text) {
  if (capture != nullptr) {
    capture->out.append(text);
    capture->both.append(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void writeErr(std::string_view text) {
  if (capture != nullptr) {
    capture->err.append(text);
    capture->both.append(text);
    return;
  }
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void flushConsole() {
  std::fflush(stdout);
  std::fflush(stderr);
}

} // namespace morvane
