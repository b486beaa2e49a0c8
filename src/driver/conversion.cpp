// The phase order: start-up, loading, decoding, writing, closing.
#include "driver/conversion.h"

#include "converters/file_kinds.h"
#include "converters/names_mode.h"
#include "modfile/constants_module.h"
#include "modfile/messages.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "platform/files.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

using enum FileKindId;

// The orders that the console transcript shows.
constexpr FileKindId kLoadingOrder[] = {
    Troops, Dialogs, Scripts, Triggers, MissionTemplates, GameMenus, Strings};
constexpr FileKindId kDecodingOrder[] = {Troops,           Triggers, Scripts,
                                         MissionTemplates, Dialogs,  GameMenus};
// The constants module is written right after the troops.
constexpr FileKindId kWritingOrderAfterConstants[] = {
    GameMenus, Dialogs, Triggers, MissionTemplates, Scripts, Strings};

// Loads every kind in order; false when a loader ended the run.
bool loadAll(const InputFiles& inputs, ModuleSet& records, std::string& buffer,
             Console& console) {
  for (const FileKindId id : kLoadingOrder) {
    const FileKind& kind = fileKind(id);
    if (!readModuleText(inputs, kind.inputName, buffer, console)) {
      return false;
    }
    if (kind.load(buffer, console, records) == LoadStatus::Ended) {
      return false;
    }
  }
  return true;
}

void printSkipped(Console& console, std::string_view fileName) {
  console.out(kNotFoundPrefix);
  console.out(fileName);
  console.out(kSkippedSuffix);
  console.out("\n");
}

// Loads, in table order, the kinds that only the all-files mode reads, and
// returns those whose files were there; a missing one is skipped.
std::vector<const FileKind*> loadAllFilesKinds(const InputFiles& inputs,
                                               ModuleSet& records,
                                               std::string& buffer,
                                               Console& console) {
  std::vector<const FileKind*> loaded;
  for (const FileKind& kind : kFileKinds) {
    if (!kind.allFilesOnly) {
      continue;
    }
    if (!inputs.read(kind.inputName, buffer)) {
      printSkipped(console, kind.inputName);
      continue;
    }
    // These files never end the run: whatever they hold is read.
    (void)kind.load(buffer, console, records);
    loaded.push_back(&kind);
  }
  return loaded;
}

void decodeAll(ModuleSet& records, bool namesMode,
               std::span<const FileKind* const> allFilesKinds,
               Console& console) {
  const NameLists names = buildNameLists(records, namesMode);
  Decoder decoder(names, console);
  for (const FileKindId id : kDecodingOrder) {
    fileKind(id).decode(records, decoder);
  }
  for (const FileKind* kind : allFilesKinds) {
    kind->decode(records, decoder);
  }
}

bool writeAll(const ModuleSet& records, const RunOptions& options,
              std::span<const FileKind* const> allFilesKinds,
              OutputFolder& folder, Console& console) {
  // Every writer runs, also after one has failed.
  bool ok = fileKind(Troops).write(folder, records, console);
  ok = writeConstants(folder, console) && ok;
  for (const FileKindId id : kWritingOrderAfterConstants) {
    ok = fileKind(id).write(folder, records, console) && ok;
  }
  for (const FileKind* kind : allFilesKinds) {
    ok = kind->write(folder, records, console) && ok;
  }
  if (options.names) {
    ok = writeVariablesCopy(folder, records.identifiers, console) && ok;
  }
  return ok;
}

void printClosingBlock(Console& console) {
  console.out("\n");
  console.out(kAllDoneBanner);
  console.out("\n\n");
  console.out(kFilesPlacedNote);
  console.out("\n");
  console.out(kConstantsNote);
  console.out("\n");
}

} // namespace

int runConversion(const InputFiles& inputs, const std::filesystem::path& folder,
                  const RunOptions& options, ModuleSet& records,
                  Console& console) {
  OutputFolder output{folder, "reserved", {}};
  createFolder(output.path);
  checkVariablesFile(inputs, console);

  // Each file read takes the room it needs in this buffer, each module file
  // written the room it grows to; nothing is reserved ahead.
  std::string buffer;
  if (!loadAll(inputs, records, buffer, console)) {
    console.flush();
    return kExitFailure;
  }
  std::vector<const FileKind*> allFilesKinds;
  if (options.allFiles) {
    allFilesKinds = loadAllFilesKinds(inputs, records, buffer, console);
  }
  if (options.names) {
    // A file that a converter has just read was warned about already.
    std::vector<std::string_view> warned;
    for (const FileKind* kind : allFilesKinds) {
      warned.push_back(kind->inputName);
    }
    loadIdentifierLists(inputs, console, warned, records.identifiers);
  }
  decodeAll(records, options.names, allFilesKinds, console);
  output.buffer = std::move(buffer);
  const bool written =
      writeAll(records, options, allFilesKinds, output, console);
  printClosingBlock(console);
  console.waitForKey();
  return written ? kExitSuccess : kExitFailure;
}

} // namespace morvane
