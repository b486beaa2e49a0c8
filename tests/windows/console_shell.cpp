// A shell's part in a run from a console window, for the tests under Wine:
// runs the command line that follows its own name as a shell runs a program,
// on the same console with the same standard handles, waits for it and exits
// with its status (127 when it cannot be started).
#define WIN32_LEAN_AND_MEAN

#include <windows.h>

namespace {

// The command line after the first argument, the program's own name, which
// Windows quotes only when it holds a blank.
wchar_t* afterProgramName(wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line != L'\0' && *line != L'"') {
      ++line;
    }
    if (*line == L'"') {
      ++line;
    }
  } else {
    while (*line != L'\0' && *line != L' ' && *line != L'\t') {
      ++line;
    }
  }
  while (*line == L' ' || *line == L'\t') {
    ++line;
  }
  return line;
}

} // namespace

int main() {
  wchar_t* command = afterProgramName(GetCommandLineW());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr,
                     nullptr, &startup, &process) == 0) {
    return 127;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 127;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
