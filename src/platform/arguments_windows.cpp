// Windows command-line arguments, read in wide form: a path from each
// argument's wide text, and its UTF-8 for the options and the messages.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN

#include "platform/arguments.h"
#include "platform/text_windows.h"

#include <new>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace morvane {
namespace {

// Frees what CommandLineToArgvW gave when it goes, also when an allocation
// fails on the way. The call fails only when memory runs out.
class WideArguments {
public:
  WideArguments() : arguments_(CommandLineToArgvW(GetCommandLineW(), &count_)) {
    if (arguments_ == nullptr) {
      throw std::bad_alloc();
    }
  }
  ~WideArguments() {
    if (arguments_ != nullptr) {
      LocalFree(arguments_);
    }
  }
  WideArguments(const WideArguments&) = delete;
  WideArguments& operator=(const WideArguments&) = delete;

  /// The arguments after the program's name.
  std::span<wchar_t* const> afterProgram() const {
    if (count_ < 1) {
      return {};
    }
    return {arguments_ + 1, static_cast<std::size_t>(count_ - 1)};
  }

private:
  int count_ = 0;
  wchar_t** arguments_;
};

} // namespace

CommandArguments::CommandArguments(int, char**) {
  const WideArguments wide;
  for (const wchar_t* argument : wide.afterProgram()) {
    paths_.emplace_back(std::wstring(argument));
    texts_.push_back(utf8FromWide(paths_.back().native()));
  }
  views_.assign(texts_.begin(), texts_.end());
}

} // namespace morvane
