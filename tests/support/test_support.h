// Helpers shared by the unit tests: list resets, console capture, blocks
// built from and read back as plain lists of texts.
#ifndef SUPPORT_TEST_SUPPORT_H_
#define SUPPORT_TEST_SUPPORT_H_

#include "operations/operation_block.h"
#include "platform/console.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

using Elements = std::vector<std::string>;

/// Empties every record list.
void clearAllLists();

/// A block with `count` and the given operations.
OperationBlock makeBlock(int count, const std::vector<Elements>& operations);

/// The block's operations as lists of texts; for a decoded block, the
/// elements of its written statements.
std::vector<Elements> operationsOf(const OperationBlock& block);

/// Splits `text` at blanks, keeping views into it.
std::vector<std::string_view> tokensOf(std::string_view text);

/// Captures the console for the lifetime of the object.
class CapturedConsole {
public:
  CapturedConsole() { setConsoleCapture(&capture_); }
  ~CapturedConsole() { setConsoleCapture(nullptr); }
  CapturedConsole(const CapturedConsole&) = delete;
  CapturedConsole& operator=(const CapturedConsole&) = delete;

  const std::string& out() const { return capture_.out; }
  const std::string& err() const { return capture_.err; }
  int keyWaits() const { return capture_.keyWaits; }

private:
  ConsoleCapture capture_;
};

/// The text of a GBK message table entry followed by what comes after it,
/// for building expected console output.
std::string concat(std::initializer_list<std::string_view> parts);

} // namespace morvane

#endif // SUPPORT_TEST_SUPPORT_H_
