// Windows console set-up and key wait: binary standard streams, fixed texts
// and names through WriteConsoleW on a console (names as GBK elsewhere), the
// count of the console's processes, and _getch when standard input is a
// console; no wait otherwise.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN

#include "platform/console.h"
#include "platform/text_windows.h"

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <iterator>
#include <stdio.h>
#include <string>
#include <windows.h>

namespace morvane {
namespace {

// Asks the console itself: _isatty also says yes for NUL and other character
// devices, and _getch would then wait on the console all the same.
bool isConsoleInput() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

HANDLE handleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// Code page 936: the fixed texts' GBK form.
constexpr UINT kGbkCodePage = 936;

bool writeWide(HANDLE console, const wchar_t* text, int length) {
  while (length > 0) {
    DWORD written = 0;
    if (WriteConsoleW(console, text, static_cast<DWORD>(length), &written,
                      nullptr) == 0 ||
        written == 0) {
      return false;
    }
    text += written;
    length -= static_cast<int>(written);
  }
  return true;
}

} // namespace

StreamOutput liveStreamOutput(std::FILE* stream) {
  DWORD mode = 0;
  StreamOutput output;
  output.wideConsole = GetConsoleMode(handleOf(stream), &mode) != 0;
  return output;
}

bool writeWideConsole(std::FILE* stream, std::string_view gbk) {
  if (gbk.empty()) {
    return true;
  }
  // Every fixed text fits on the stack, so that the out-of-memory message
  // needs no allocation; a longer one would be converted in a string.
  wchar_t room[512];
  const int size = static_cast<int>(gbk.size());
  const int length =
      MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), size, room,
                          static_cast<int>(std::size(room)));
  if (length > 0) {
    return writeWide(handleOf(stream), room, length);
  }
  const std::wstring wide = wideFromGbk(gbk);
  return !wide.empty() && writeWide(handleOf(stream), wide.data(),
                                    static_cast<int>(wide.size()));
}

std::string nameBytes(std::string_view name) {
  return gbkFromWide(wideFromUtf8(name));
}

bool writeWideConsoleName(std::FILE* stream, std::string_view name) {
  const std::wstring wide = wideFromUtf8(name);
  return writeWide(handleOf(stream), wide.data(),
                   static_cast<int>(wide.size()));
}

unsigned consoleProcessCount() {
  // The count comes back whole even when the list has no room for them all.
  DWORD processes[4];
  return static_cast<unsigned>(GetConsoleProcessList(
      processes, static_cast<DWORD>(std::size(processes))));
}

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
