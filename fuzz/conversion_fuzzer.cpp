// Fuzzes the whole run: one input is cut at kFileSeparator into the module
// text files, in loading order (the kinds table's order); an input with
// fewer pieces lacks the last files, which then cannot be opened. The run
// itself reads the pieces from memory, and every file it writes is checked.
#include "converters/file_kinds.h"
#include "driver/conversion.h"
#include "fuzz_support.h"
#include "modfile/constants_module.h"
#include "modfile/input_files.h"
#include "modfile/messages.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kFileSeparator = "\n@@FILE@@\n";

morvane::InputTexts inputTexts(std::string_view input) {
  morvane::InputTexts texts = {{"variables.txt", ""}};
  std::size_t start = 0;
  for (const morvane::FileKind& kind : morvane::kFileKinds) {
    if (kind.allFilesOnly) {
      continue; // read only in the all-files mode
    }
    if (start > input.size()) {
      break;
    }
    const std::size_t found = input.find(kFileSeparator, start);
    const std::size_t end =
        found == std::string_view::npos ? input.size() : found;
    texts.emplace(kind.inputName, input.substr(start, end - start));
    start = found == std::string_view::npos ? input.size() + 1
                                            : found + kFileSeparator.size();
  }
  return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace morvane;
  const InputTexts texts =
      inputTexts(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::filesystem::path folder = fuzz::scratchFolder() / "reserved";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  Console console;
  ModuleSet records;
  const int status =
      runConversion(InputFiles(texts), folder, {}, records, console);
  if (console.allText().find(kWriteFailedPrefix.gbk) != std::string::npos) {
    fuzz::finding("a write failed");
  }
  if (status == 0) {
    fuzz::checkGeneratedFile(folder / kConstantsFileName);
    for (const FileKind& kind : kFileKinds) {
      if (!kind.allFilesOnly) {
        fuzz::checkGeneratedFile(folder / kind.frame->fileName);
      }
    }
  }
  return 0;
}
