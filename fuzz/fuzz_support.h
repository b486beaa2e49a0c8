// What every fuzz target shares: the in-process set-up (opcode table,
// captured console, a private output folder), the reset between inputs and
// the check that a generated file holds no byte that could end a literal or
// a line in the middle.
#ifndef FUZZ_FUZZ_SUPPORT_H_
#define FUZZ_FUZZ_SUPPORT_H_

#include "modfile/module_text.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace morvane::fuzz {

/// The folder that this process writes into, made once; removed at exit.
const std::filesystem::path& scratchFolder();

/// Builds the opcode table and captures the console, once per process.
void setUpOnce();

/// Empties every record list and the console capture, freeing their memory;
/// called before and after each input.
void resetState();

/// Stops the process (a finding) unless the file at `path` exists and each
/// of its bytes is printable, a tab, a byte of 128 or more, or a CR directly
/// followed by LF: anything else would end a quoted literal, or the line, in
/// the middle, or is rejected by Python.
void checkGeneratedFile(const std::filesystem::path& path);

/// One module text kind: its loader on text, its decoding step (nullptr
/// when the kind has none) and its writer.
struct ModuleKind {
  LoadStatus (*loadText)(std::string_view);
  void (*decode)();
  bool (*write)(const std::filesystem::path&);
  std::string_view outputName;
};

/// Loads `data` as one file of `kind`, decodes and writes it into the
/// scratch folder, and checks the written file.
void runOneKind(const ModuleKind& kind, const std::uint8_t* data,
                std::size_t size);

} // namespace morvane::fuzz

#endif // FUZZ_FUZZ_SUPPORT_H_
