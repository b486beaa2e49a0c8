// What every fuzz target shares: a private output folder, and the check
// that a generated file holds no byte that could end a literal or a line in
// the middle.
#ifndef FUZZ_FUZZ_SUPPORT_H_
#define FUZZ_FUZZ_SUPPORT_H_

#include <filesystem>

namespace morvane::fuzz {

/// The folder that this process writes into, made once; removed at exit.
const std::filesystem::path& scratchFolder();

/// Stops the process (a finding) unless the file at `path` exists and each
/// of its bytes is printable, a tab, a byte of 128 or more, or a CR directly
/// followed by LF: anything else would end a quoted literal, or the line, in
/// the middle, or is rejected by Python.
void checkGeneratedFile(const std::filesystem::path& path);

/// Stops the process with `what` as the finding.
[[noreturn]] void finding(const char* what);

} // namespace morvane::fuzz

#endif // FUZZ_FUZZ_SUPPORT_H_
