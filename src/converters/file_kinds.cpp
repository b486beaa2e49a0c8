// The table of file kinds: each kind's steps bound to its list of the run's
// records.
#include "converters/file_kinds.h"

#include <cassert>

namespace morvane {
namespace {

// The names of a list's records, by position, for the decoder.
template <typename Record>
NameList namesOf(const std::vector<Record>& records,
                 std::string Record::*field) {
  NameList list;
  list.filled = true;
  list.names.reserve(records.size());
  for (const Record& record : records) {
    list.names.push_back(record.*field);
  }
  return list;
}

} // namespace

// clang-format off
const std::array<FileKind, 7> kFileKinds = {{
    {FileKindId::Troops, "troops", kTroopsFile, &kTroopsFrame, true,
     [](std::string_view text, Console& console, ModuleSet& records) {
       return loadTroopsText(text, console, records.troops);
     },
     [](ModuleSet& records, Decoder&) { decodeTroops(records.troops); },
     [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeTroops(folder, records.troops, console);
     },
     [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::Troop) = namesOf(records.troops, &TroopRecord::id);
     }},
    {FileKindId::Dialogs, "dialogs", kDialogsFile, &kDialogsFrame, true,
     [](std::string_view text, Console& console, ModuleSet& records) {
       return loadDialogsText(text, console, records.dialogs);
     },
     [](ModuleSet& records, Decoder& decoder) {
       decodeDialogs(records.dialogs, decoder);
     },
     [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeDialogs(folder, records.dialogs, console);
     },
     nullptr},
    {FileKindId::Scripts, "scripts", kScriptsFile, &kScriptsFrame, true,
     [](std::string_view text, Console& console, ModuleSet& records) {
       return loadScriptsText(text, console, records.scripts);
     },
     [](ModuleSet& records, Decoder& decoder) {
       decodeScripts(records.scripts, decoder);
     },
     [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeScripts(folder, records.scripts, console);
     },
     [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::Script) = namesOf(records.scripts, &ScriptRecord::name);
     }},
    {FileKindId::Triggers, "triggers", kTriggersFile, &kTriggersFrame, true,
     [](std::string_view text, Console& console, ModuleSet& records) {
       return loadTriggersText(text, console, records.triggers);
     },
     [](ModuleSet& records, Decoder& decoder) {
       decodeTriggers(records.triggers, decoder);
     },
     [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeTriggers(folder, records.triggers, console);
     },
     nullptr},
    {FileKindId::MissionTemplates, "mission_templates", kMissionTemplatesFile,
     &kMissionTemplatesFrame, true,
     [](std::string_view text, Console& console, ModuleSet& records) {
       return loadMissionTemplatesText(text, console, records.missionTemplates);
     },
     [](ModuleSet& records, Decoder& decoder) {
       decodeMissionTemplates(records.missionTemplates, decoder);
     },
     [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeMissionTemplates(folder, records.missionTemplates, console);
     },
     [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::MissionTemplate) = namesOf(records.missionTemplates,
                           &MissionTemplateRecord::name);
     }},
    {FileKindId::GameMenus, "game_menus", kGameMenusFile, &kGameMenusFrame,
     true,
     [](std::string_view text, Console& console, ModuleSet& records) {
       return loadGameMenusText(text, console, records.gameMenus);
     },
     [](ModuleSet& records, Decoder& decoder) {
       decodeGameMenus(records.gameMenus, decoder);
     },
     [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeGameMenus(folder, records.gameMenus, console);
     },
     [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::GameMenu) = namesOf(records.gameMenus, &GameMenuRecord::id);
     }},
    {FileKindId::Strings, "strings", kStringsFile, &kStringsFrame, true,
     [](std::string_view text, Console& console, ModuleSet& records) {
       return loadStringsText(text, console, records.strings);
     },
     nullptr,
     [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeStrings(folder, records.strings, console);
     },
     [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::String) = namesOf(records.strings, &StringRecord::id);
     }},
}};
// clang-format on

const FileKind& fileKind(FileKindId id) {
  const FileKind& kind = kFileKinds[static_cast<std::size_t>(id)];
  assert(kind.id == id && "the table lists the kinds in FileKindId order");
  return kind;
}

const FileKind* fileKindNamed(std::string_view name) {
  for (const FileKind& kind : kFileKinds) {
    if (kind.name == name) {
      return &kind;
    }
  }
  return nullptr;
}

NameLists buildNameLists(const ModuleSet& records) {
  NameLists names;
  for (const FileKind& kind : kFileKinds) {
    if (kind.addNames != nullptr) {
      kind.addNames(records, names);
    }
  }
  return names;
}

} // namespace morvane
