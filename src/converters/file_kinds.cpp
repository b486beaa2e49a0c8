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
const std::array<FileKind, 9> kFileKinds = {{
    {.id = FileKindId::Troops,
     .name = "troops",
     .inputName = kTroopsFile,
     .frame = &kTroopsFrame,
     .openChecked = false,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadTroopsText(text, console, records.troops);
     },
     .count = [](const ModuleSet& records) { return records.troops.size(); },
     .decode = [](ModuleSet& records, Decoder&) { decodeTroops(records.troops); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       const TroopNames names = {
           listOf(records.identifiers, OperandTag::Faction).bareNames,
           listOf(records.identifiers, OperandTag::Item).bareNames};
       return writeTroops(folder, records.troops, names, console);
     },
     .addNames = [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::Troop) = namesOf(records.troops, &TroopRecord::id);
     }
    },
    {.id = FileKindId::Dialogs,
     .name = "dialogs",
     .inputName = kDialogsFile,
     .frame = &kDialogsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadDialogsText(text, console, records.dialogs);
     },
     .count = [](const ModuleSet& records) { return records.dialogs.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder) { decodeDialogs(records.dialogs, decoder); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeDialogs(folder, records.dialogs, console);
     }
    },
    {.id = FileKindId::Scripts,
     .name = "scripts",
     .inputName = kScriptsFile,
     .frame = &kScriptsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadScriptsText(text, console, records.scripts);
     },
     .count = [](const ModuleSet& records) { return records.scripts.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder) { decodeScripts(records.scripts, decoder); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeScripts(folder, records.scripts, console);
     },
     .addNames = [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::Script) = namesOf(records.scripts, &ScriptRecord::name);
     }
    },
    {.id = FileKindId::Triggers,
     .name = "triggers",
     .inputName = kTriggersFile,
     .frame = &kTriggersFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadTriggersText(text, console, records.triggers);
     },
     .count = [](const ModuleSet& records) { return records.triggers.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder) { decodeTriggers(records.triggers, decoder); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeTriggers(folder, records.triggers, console);
     }
    },
    {.id = FileKindId::MissionTemplates,
     .name = "mission_templates",
     .inputName = kMissionTemplatesFile,
     .frame = &kMissionTemplatesFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadMissionTemplatesText(text, console, records.missionTemplates);
     },
     .count = [](const ModuleSet& records) { return records.missionTemplates.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder) { decodeMissionTemplates(records.missionTemplates, decoder); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeMissionTemplates(folder, records.missionTemplates, console);
     },
     .addNames = [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::MissionTemplate) = namesOf(records.missionTemplates, &MissionTemplateRecord::name);
     }
    },
    {.id = FileKindId::GameMenus,
     .name = "game_menus",
     .inputName = kGameMenusFile,
     .frame = &kGameMenusFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadGameMenusText(text, console, records.gameMenus);
     },
     .count = [](const ModuleSet& records) { return records.gameMenus.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder) { decodeGameMenus(records.gameMenus, decoder); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeGameMenus(folder, records.gameMenus, console);
     },
     .addNames = [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::GameMenu) = namesOf(records.gameMenus, &GameMenuRecord::id);
     }
    },
    {.id = FileKindId::Strings,
     .name = "strings",
     .inputName = kStringsFile,
     .frame = &kStringsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadStringsText(text, console, records.strings);
     },
     .count = [](const ModuleSet& records) { return records.strings.size(); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeStrings(folder, records.strings, console);
     },
     .addNames = [](const ModuleSet& records, NameLists& names) {
       listOf(names, OperandTag::String) = namesOf(records.strings, &StringRecord::id);
     }
    },
    {.id = FileKindId::SimpleTriggers,
     .name = "simple_triggers",
     .inputName = kSimpleTriggersFile,
     .frame = &kSimpleTriggersFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadSimpleTriggersText(text, console, records.simpleTriggers);
     },
     .count = [](const ModuleSet& records) { return records.simpleTriggers.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder) { decodeTriggerList(records.simpleTriggers, decoder); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeSimpleTriggers(folder, records.simpleTriggers, console);
     },
     .allFilesOnly = true
    },
    {.id = FileKindId::TableauMaterials,
     .name = "tableau_materials",
     .inputName = kTableauMaterialsFile,
     .frame = &kTableauMaterialsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records) {
       return loadTableauMaterialsText(text, console, records.tableauMaterials);
     },
     .count = [](const ModuleSet& records) { return records.tableauMaterials.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder) { decodeTableauMaterials(records.tableauMaterials, decoder); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeTableauMaterials(folder, records.tableauMaterials, console);
     },
     .allFilesOnly = true
    },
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

NameLists buildNameLists(const ModuleSet& records, bool namesMode) {
  NameLists names;
  for (const FileKind& kind : kFileKinds) {
    if (kind.addNames != nullptr) {
      kind.addNames(records, names);
    }
  }
  if (namesMode) {
    for (NameList& list : names) {
      if (list.filled) {
        markLaterMatches(list);
      }
    }
    addIdentifierNames(records.identifiers, names);
  }
  return names;
}

} // namespace morvane
