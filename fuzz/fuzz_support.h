// What every fuzz target shares: a private output folder, and the check
// that a generated file holds no byte that could end a literal or a line in
// the middle.
#ifndef FUZZ_FUZZ_SUPPORT_H_
#define FUZZ_FUZZ_SUPPORT_H_

#include <filesystem>
#include <string_view>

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

/// Stops the process unless `text` can stand between the quotes of a
/// literal as it is: no quote, backslash or control byte (tab aside) but in
/// the escapes that cleanLine writes (\", \\, \x and two lower-case hex
/// digits). `what` names the text in the finding.
void checkQuotable(std::string_view text, const char* what);

/// Stops the process unless `name` is empty or a run of [A-Za-z0-9_] that
/// does not begin with a digit, so that it reads as one Python name.
void checkBareName(std::string_view name);

/// Stops the process unless `part` is empty or lies within `text`. `what`
/// names the part in the finding.
void checkViewInto(std::string_view part, std::string_view text,
                   const char* what);

} // namespace morvane::fuzz

#endif // FUZZ_FUZZ_SUPPORT_H_
