// Fuzzes the whole run: one input is cut at kFileSeparator into the module
// text files, in loading order (the kinds table's order), then into the list
// files, in the order of kListFiles; an input with fewer pieces lacks the
// last files, which then cannot be opened. An input with any list file runs
// in the names mode, and one without has an empty variables.txt. The run
// itself reads the pieces from memory, and every file it writes is checked;
// the names mode's copy of variables.txt must be that piece's bytes, and
// each ID file lines of a bare name and its index. Pieces after the list
// files are the files that only the all-files mode reads (the block files,
// then the data-only files), in the kinds table's order, and turn that mode
// on; their records then give the names mode its names too.
#include "converters/file_kinds.h"
#include "converters/identifier_lists.h"
#include "converters/names_mode.h"
#include "driver/conversion.h"
#include "fuzz_support.h"
#include "modfile/constants_module.h"
#include "modfile/input_files.h"
#include "modfile/messages.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kFileSeparator = "\n@@FILE@@\n";
constexpr std::string_view kVariablesFile = "variables.txt";

// Cuts the next piece of `input` from `start` on, or gives false when no
// piece is left.
bool nextPiece(std::string_view input, std::size_t& start,
               std::string_view& piece) {
  if (start > input.size()) {
    return false;
  }
  const std::size_t found = input.find(kFileSeparator, start);
  const std::size_t end =
      found == std::string_view::npos ? input.size() : found;
  piece = input.substr(start, end - start);
  start = found == std::string_view::npos ? input.size() + 1
                                          : found + kFileSeparator.size();
  return true;
}

// The files of `input`; `names` is set when it holds any list file,
// `allFiles` when it holds a file that only the all-files mode reads.
morvane::InputTexts inputTexts(std::string_view input, bool& names,
                               bool& allFiles) {
  morvane::InputTexts texts = {{std::string(kVariablesFile), ""}};
  std::size_t start = 0;
  std::string_view piece;
  for (const morvane::FileKind& kind : morvane::kFileKinds) {
    if (kind.allFilesOnly) {
      continue; // cut after the list files, below
    }
    if (!nextPiece(input, start, piece)) {
      break;
    }
    texts.emplace(kind.inputName, piece);
  }
  names = false;
  for (const morvane::ListFile& file : morvane::kListFiles) {
    if (!nextPiece(input, start, piece)) {
      break;
    }
    texts.insert_or_assign(std::string(file.fileName), std::string(piece));
    names = true;
  }
  allFiles = false;
  for (const morvane::FileKind& kind : morvane::kFileKinds) {
    if (!kind.allFilesOnly || !nextPiece(input, start, piece)) {
      continue;
    }
    texts.insert_or_assign(std::string(kind.inputName), std::string(piece));
    allFiles = true;
  }
  return texts;
}

// Stops the process unless `text`, an ID file, is lines "<name> = <index>"
// ended by CR LF: a name of [a-z0-9_] after the ID file's prefix, an index
// in decimal without a leading zero, rising from line to line.
void checkIdFile(std::string_view text, std::string_view prefix) {
  std::size_t start = 0;
  long long last = -1;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      morvane::fuzz::finding("an ID file's last line has no CR LF");
    }
    const std::string_view line = text.substr(start, end - start);
    const std::size_t equals = line.find(" = ");
    if (equals == std::string_view::npos) {
      morvane::fuzz::finding("an ID file's line is not a name and an index");
    }
    const std::string_view name = line.substr(0, equals);
    const std::string_view index = line.substr(equals + 3);
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
            std::string_view::npos) {
      morvane::fuzz::finding("an ID file's name is no bare name of its list");
    }
    if (index.empty() || index.size() > 18 ||
        index.find_first_not_of("0123456789") != std::string_view::npos ||
        (index.size() > 1 && index.front() == '0')) {
      morvane::fuzz::finding("an ID file's index is not a decimal number");
    }
    const long long value = std::stoll(std::string(index));
    if (value <= last) {
      morvane::fuzz::finding("an ID file's indexes do not rise");
    }
    last = value;
    start = end + 2;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace morvane;
  RunOptions options;
  const InputTexts texts =
      inputTexts(std::string_view(reinterpret_cast<const char*>(data), size),
                 options.names, options.allFiles);
  const std::filesystem::path folder = fuzz::scratchFolder() / "reserved";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  Console console;
  ModuleSet records;
  const int status =
      runConversion(InputFiles(texts), folder, options, records, console);
  if (console.allText().find(kWriteFailedPrefix.gbk) != std::string::npos) {
    fuzz::finding("a write failed");
  }
  if (status == 0) {
    fuzz::checkGeneratedFile(folder / kConstantsFileName);
    for (const FileKind& kind : kFileKinds) {
      if (!kind.allFilesOnly ||
          (options.allFiles && texts.contains(kind.inputName))) {
        fuzz::checkGeneratedFile(folder / kind.frame->fileName);
      }
    }
  }
  // The ID files: only in the names mode, each of a tag's list.
  std::error_code listed;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder, listed)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("ID_") || !name.ends_with(".py")) {
      continue;
    }
    if (!options.names) {
      fuzz::finding("an ID file was written without the names mode");
    }
    const OperandTag tag = tagOfIdFile(name.substr(0, name.size() - 3));
    if (tag == OperandTag::Plain) {
      fuzz::finding("an ID file of no list was written");
    }
    std::string text;
    if (!readFile(entry.path(), text)) {
      fuzz::finding("an ID file cannot be read");
    }
    checkIdFile(text, tagNaming(tag).barePrefix);
  }
  std::string copy;
  const bool copied = readFile(folder / kVariablesFile, copy);
  if (copied && !options.names) {
    fuzz::finding("variables.txt was copied without the names mode");
  }
  if (options.names && status == 0 && !copied) {
    fuzz::finding("the names mode wrote no copy of variables.txt");
  }
  if (copied && copy != texts.find(kVariablesFile)->second) {
    fuzz::finding("the copy of variables.txt differs from the piece");
  }
  return 0;
}
