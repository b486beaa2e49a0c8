// Windows console set-up and key wait: binary standard streams, and _getch
// when standard input is a console; no wait otherwise.
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include "platform/console.h"

namespace morvane {

void initConsole() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void waitForKey() {
  if (ConsoleCapture* capture = consoleCapture()) {
    ++capture->keyWaits;
    return;
  }
  flushConsole();
  if (!_isatty(_fileno(stdin))) {
    return;
  }
  _getch();
}

} // namespace morvane
