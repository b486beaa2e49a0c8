// Windows console set-up and key wait: binary standard streams, and _getch
// when standard input is a console; no wait otherwise.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN

#include "platform/console.h"

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

namespace morvane {
namespace {

// Asks the console itself: _isatty also says yes for NUL and other character
// devices, and _getch would then wait on the console all the same.
bool isConsoleInput() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

} // namespace

void initConsole() {
  // Bytes pass unchanged: no LF turned into CR LF, no code page conversion.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void waitForKeyPress() {
  if (!isConsoleInput()) {
    return;
  }
  // A function or arrow key comes as two codes, 0 or 0xE0 first; the second
  // is read too, so that it cannot answer a later wait.
  const int key = _getch();
  if (key == 0 || key == 0xE0) {
    _getch();
  }
}

} // namespace morvane
