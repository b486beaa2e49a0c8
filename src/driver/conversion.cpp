// The phase order: start-up, loading, decoding, writing, closing.
#include "driver/conversion.h"

#include "converters/file_kinds.h"
#include "modfile/constants_module.h"
#include "modfile/messages.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "platform/files.h"

#include <string>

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
    if (!kind.openChecked) {
      // A missing file of this kind is no error: its list stays empty.
      if (!inputs.read(kind.inputName, buffer)) {
        buffer.clear();
      }
    } else if (!readModuleText(inputs, kind.inputName, buffer, console)) {
      return false;
    }
    if (kind.load(buffer, console, records) == LoadStatus::Ended) {
      return false;
    }
  }
  return true;
}

void decodeAll(ModuleSet& records, Console& console) {
  const NameLists names = buildNameLists(records);
  Decoder decoder(names, console);
  for (const FileKindId id : kDecodingOrder) {
    fileKind(id).decode(records, decoder);
  }
}

bool writeAll(const ModuleSet& records, OutputFolder& folder,
              Console& console) {
  // Every writer runs, also after one has failed.
  bool ok = fileKind(Troops).write(folder, records, console);
  ok = writeConstants(folder, console) && ok;
  for (const FileKindId id : kWritingOrderAfterConstants) {
    ok = fileKind(id).write(folder, records, console) && ok;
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
                  ModuleSet& records, Console& console) {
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
  decodeAll(records, console);
  output.buffer = std::move(buffer);
  const bool written = writeAll(records, output, console);
  printClosingBlock(console);
  console.waitForKey();
  return written ? kExitSuccess : kExitFailure;
}

} // namespace morvane
