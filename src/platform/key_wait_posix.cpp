// POSIX console set-up and key wait: UTF-8 fixed texts for a terminal of a
// UTF-8 locale; signals of failed writes ignored, so the writes fail with an
// error; raw termios mode for one byte, restored
// afterwards, also when a signal ends the process during the wait; no wait
// when standard input is not a terminal.
#include "platform/console.h"

#include <clocale>
#include <csignal>
#include <cstring>
#include <errno.h>
#include <langinfo.h>
#include <signal.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace morvane {
namespace {

// The signals that end the process at a key wait: Ctrl-C, and a terminal
// that goes away or a request to stop.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The terminal mode that a signal during a key wait restores. A signal
// handler reaches nothing but static storage, so this is the program's one
// process-wide state; it is set only while a wait lasts.
struct InterruptedWait {
  termios mode;
  volatile std::sig_atomic_t saved;
};
InterruptedWait interruptedWait{};

void restoreModeAndEnd(int number) {
  if (interruptedWait.saved != 0) {
    tcsetattr(STDIN_FILENO, TCSANOW, &interruptedWait.mode);
  }
  // SA_RESETHAND has put back the default action: raised again once this
  // handler returns, the signal ends the process as it would have.
  raise(number);
}

// Installs the handler for each ending signal whose action is the default
// one (a signal that the process was started ignoring stays ignored).
void catchEndingSignals(struct sigaction (&previous)[3]) {
  struct sigaction action {};
  action.sa_handler = restoreModeAndEnd;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < 3; ++i) {
    sigaction(kEndingSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler == SIG_DFL) {
      sigaction(kEndingSignals[i], &action, nullptr);
    }
  }
}

void releaseEndingSignals(const struct sigaction (&previous)[3]) {
  for (std::size_t i = 0; i < 3; ++i) {
    sigaction(kEndingSignals[i], &previous[i], nullptr);
  }
}

} // namespace

StreamOutput liveStreamOutput(std::FILE* stream) {
  StreamOutput output;
  if (!isatty(fileno(stream))) {
    return output; // a pipe or a file gets the GBK bytes, always
  }
  if (setlocale(LC_ALL, "") != nullptr) {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) {
      output.form = TextForm::Utf8;
    }
  }
  // Nothing else in the program depends on the user's locale.
  setlocale(LC_ALL, "C");
  return output;
}

bool writeWideConsole(std::FILE*, std::string_view) {
  return false; // no such console here; liveStreamOutput never asks for it
}

std::string nameBytes(std::string_view name) {
  return std::string(name); // names are bytes here, shown as they are
}

bool writeWideConsoleName(std::FILE*, std::string_view) {
  return false; // as writeWideConsole
}

unsigned consoleProcessCount() {
  return 0;
}

void initConsole() {
  // A closed pipe on the console and a file past RLIMIT_FSIZE then make
  // write() fail with EPIPE or EFBIG, which the program reports.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

void waitForKeyPress() {
  if (!isatty(STDIN_FILENO)) {
    return;
  }
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    return;
  }
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  interruptedWait.mode = saved;
  interruptedWait.saved = 1;
  struct sigaction previous[3];
  catchEndingSignals(previous);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    char key = 0;
    ssize_t got = 0;
    do {
      got = read(STDIN_FILENO, &key, 1);
    } while (got < 0 && errno == EINTR);
    // Restoring with TCSAFLUSH drops the rest of a multi-byte key (an arrow
    // key sends three), so it cannot answer the next wait.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  }
  releaseEndingSignals(previous);
  interruptedWait.saved = 0;
}

} // namespace morvane
