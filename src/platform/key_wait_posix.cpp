// POSIX console set-up and key wait: signals of failed writes ignored, so
// the writes fail with an error; raw termios mode for one byte, restored
// afterwards; no wait when standard input is not a terminal.
#include "platform/console.h"

#include <errno.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace morvane {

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
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    return;
  }
  char key = 0;
  ssize_t got = 0;
  do {
    got = read(STDIN_FILENO, &key, 1);
  } while (got < 0 && errno == EINTR);
  // Restoring with TCSAFLUSH drops the rest of a multi-byte key (an arrow
  // key sends three), so it cannot answer the next wait.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

} // namespace morvane
