// Console output as raw bytes and the single key wait; covered by the
// end-to-end tests, which read both streams and run the program on a terminal.
#ifndef PLATFORM_CONSOLE_H_
#define PLATFORM_CONSOLE_H_

#include <string>
#include <string_view>

namespace morvane {

/// Puts both standard streams into byte mode, so that texts pass unchanged.
void initConsole();

/// Writes bytes to standard output unchanged (buffered).
void writeOut(std::string_view text);

/// Flushes standard output, then writes bytes to the error stream, so the
/// order of the two streams holds.
void writeErr(std::string_view text);

/// Flushes standard output and the error stream.
void flushConsole();

/// Flushes the console, then waits for one key press without echo and
/// without Enter when standard input is a terminal; returns at once when it
/// is not (a file, a pipe, closed).
void waitForKey();

/// Where console texts go while a capture is set (by tests and fuzz targets,
/// which run the whole program in one process): both streams in order, and
/// key waits counted instead of read.
struct ConsoleCapture {
  std::string out;
  std::string err;
  std::string both; // the two streams interleaved as written
  int keyWaits = 0;
};

/// Sets the capture, or with nullptr returns to the real console.
void setConsoleCapture(ConsoleCapture* capture);

/// The capture set, or nullptr.
ConsoleCapture* consoleCapture();

} // namespace morvane

#endif // PLATFORM_CONSOLE_H_
