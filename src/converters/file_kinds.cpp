// The table of file kinds: each kind's steps bound to its list of the run's
// records.
#include "converters/file_kinds.h"

#include <cassert>

namespace morvane {
namespace {

// The records of `range` in a list.
template <typename Record>
std::span<Record> partOf(std::vector<Record>& records, Range range) {
  // `range` is half-open: over a list of eight records, Range{2, 5} gives a span of three, at
  // positions 2, 3 and 4, and Range{4, 4} gives an empty one. The caller must keep first <= last
  // <= records.size(); subspan does not check this, and the unsigned subtraction would wrap if
  // `first` were the larger. The span owns nothing, so decoding through it changes the list in
  // place, and the list must not grow or shrink while the span is in use.
  return std::span<Record>(records).subspan(range.first,
                                            range.last - range.first);
}

// The names of a list's records, by position, for the decoder.
template <typename Record, typename Field>
NameList namesOf(const std::vector<Record>& records, Field Record::*field) {
  // `field` points to the member that holds the name, so one template serves records that call it
  // `id` and records that call it `name`.
  NameList list;
  // Set even when there are no records, so a loaded but empty list still counts as filled;
  // buildNameLists picks the lists to mark by this flag.
  list.filled = true;
  list.names.reserve(records.size());
  for (const Record& record : records) {
    // Each record adds one entry, even when its name is empty or repeats an earlier one. Skipping
    // an entry would move the later names down, and an operand of 7 would then get the name of
    // record 8.
    list.names.push_back(record.*field);
  }
  return list;
}

} // namespace

// clang-format off
const std::array<FileKind, kFileKindCount> kFileKinds = {{
    {.id = FileKindId::Troops,
     .name = "troops",
     .inputName = kTroopsFile,
     .frame = &kTroopsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       // Two lists are filled here, the records and the copies of escaped lines that go with them.
       // Records view this text, so the row sets keepsInput; without it they could outlive the
       // buffer they point into. The runner goes unnamed because this loader does not read in
       // parts, but the parameter stays so that the lambda converts to the type of FileKind::load.
       return loadTroopsText(text, console, records.troops, records.troopTexts);
     },
     .count = [](const ModuleSet& records) { return records.troops.size(); },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       // Faction and item names come from the list files' ids, not from `records.items`, so
       // writing troops does not depend on the items having been loaded.
       const TroopNames names = {
           listOf(records.identifiers, OperandTag::Faction).bareNames,
           listOf(records.identifiers, OperandTag::Item).bareNames};
       return writeTroops(folder, records.troops, names, console);
     },
     .addNames = [](const ModuleSet& records, NameLists& names) {
       // The assignment replaces the whole Troop list, so a second row that filled the same tag
       // would discard these names rather than add to them.
       listOf(names, OperandTag::Troop) = namesOf(records.troops, &TroopRecord::id);
     },
     .keepsInput = true
    },
    {.id = FileKindId::Dialogs,
     .name = "dialogs",
     .inputName = kDialogsFile,
     .frame = &kDialogsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner& parts) {
       return loadDialogsText(text, console, records.dialogs, parts);
     },
     .count = [](const ModuleSet& records) { return records.dialogs.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       // Only the records in `range` are handed over, so calls with ranges that do not overlap,
       // such as {0, 100} and {100, 200}, never change the same dialog.
       decodeDialogs(partOf(records.dialogs, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeDialogs(folder, records.dialogs, console);
     }
    },
    {.id = FileKindId::Scripts,
     .name = "scripts",
     .inputName = kScriptsFile,
     .frame = &kScriptsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner& parts) {
       return loadScriptsText(text, console, records.scripts, parts);
     },
     .count = [](const ModuleSet& records) { return records.scripts.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       decodeScripts(partOf(records.scripts, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeScripts(folder, records.scripts, console);
     },
     .addNames = [](const ModuleSet& records, NameLists& names) {
       // Operands name a script by its position in this list, so the list has to stay in file
       // order between loading and this call.
       listOf(names, OperandTag::Script) = namesOf(records.scripts, &ScriptRecord::name);
     }
    },
    {.id = FileKindId::Triggers,
     .name = "triggers",
     .inputName = kTriggersFile,
     .frame = &kTriggersFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       return loadTriggersText(text, console, records.triggers);
     },
     .count = [](const ModuleSet& records) { return records.triggers.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       decodeTriggers(partOf(records.triggers, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeTriggers(folder, records.triggers, console);
     }
    },
    {.id = FileKindId::MissionTemplates,
     .name = "mission_templates",
     .inputName = kMissionTemplatesFile,
     .frame = &kMissionTemplatesFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       return loadMissionTemplatesText(text, console, records.missionTemplates);
     },
     .count = [](const ModuleSet& records) { return records.missionTemplates.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       decodeMissionTemplates(partOf(records.missionTemplates, range), decoder);
     },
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
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       // On Ended the list is not emptied: menus completed before the empty option stay in it, and
       // the menu being read is dropped. A list that holds records therefore does not show that
       // the file was read to its end.
       return loadGameMenusText(text, console, records.gameMenus);
     },
     .count = [](const ModuleSet& records) { return records.gameMenus.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       // `range` counts menus, not options. A menu's options are stored inside its record, so
       // splitting the list never separates a menu's own block from its options' blocks.
       decodeGameMenus(partOf(records.gameMenus, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeGameMenus(folder, records.gameMenus, console);
     },
     .addNames = [](const ModuleSet& records, NameLists& names) {
       // These ids have already lost their first five bytes in loading: "menu_start" is listed as
       // "start".
       listOf(names, OperandTag::GameMenu) = namesOf(records.gameMenus, &GameMenuRecord::id);
     }
    },
    {.id = FileKindId::Strings,
     .name = "strings",
     .inputName = kStringsFile,
     .frame = &kStringsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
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
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       return loadSimpleTriggersText(text, console, records.simpleTriggers);
     },
     .count = [](const ModuleSet& records) { return records.simpleTriggers.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       decodeTriggerList(partOf(records.simpleTriggers, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeSimpleTriggers(folder, records.simpleTriggers, console);
     },
     .allFilesOnly = true
    },
    {.id = FileKindId::Presentations,
     .name = "presentations",
     .inputName = kPresentationsFile,
     .frame = &kPresentationsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       return loadPresentationsText(text, console, records.presentations);
     },
     .count = [](const ModuleSet& records) { return records.presentations.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       decodePresentations(partOf(records.presentations, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       // The mesh names are taken straight from `records.identifiers`, not from the lists that
       // buildNameLists returns, so this step needs no NameLists.
       return writePresentations(folder, records.presentations,
                                 listOf(records.identifiers, OperandTag::Mesh).bareNames, console);
     },
     .allFilesOnly = true
    },
    {.id = FileKindId::SceneProps,
     .name = "scene_props",
     .inputName = kScenePropsFile,
     .frame = &kScenePropsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       return loadScenePropsText(text, console, records.sceneProps);
     },
     .count = [](const ModuleSet& records) { return records.sceneProps.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       // This row has no addNames, so the names of scene props in operands do not come from these
       // records; kListFiles has a separate reader of scene prop ids.
       decodeSceneProps(partOf(records.sceneProps, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeSceneProps(folder, records.sceneProps, console);
     },
     .allFilesOnly = true
    },
    {.id = FileKindId::Items,
     .name = "items",
     .inputName = kItemsFile,
     .frame = &kItemsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       return loadItemsText(text, console, records.items);
     },
     .count = [](const ModuleSet& records) { return records.items.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       decodeItems(partOf(records.items, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeItems(folder, records.items,
                         listOf(records.identifiers, OperandTag::Faction).bareNames, console);
     },
     .allFilesOnly = true
    },
    {.id = FileKindId::TableauMaterials,
     .name = "tableau_materials",
     .inputName = kTableauMaterialsFile,
     .frame = &kTableauMaterialsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       return loadTableauMaterialsText(text, console, records.tableauMaterials);
     },
     .count = [](const ModuleSet& records) { return records.tableauMaterials.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       decodeTableauMaterials(partOf(records.tableauMaterials, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeTableauMaterials(folder, records.tableauMaterials, console);
     },
     .allFilesOnly = true
    },
    {.id = FileKindId::MapIcons,
     .name = "map_icons",
     .inputName = kMapIconsFile,
     .frame = &kMapIconsFrame,
     .load = [](std::string_view text, Console& console, ModuleSet& records,
               const PartRunner&) {
       return loadMapIconsText(text, console, records.mapIcons);
     },
     .count = [](const ModuleSet& records) { return records.mapIcons.size(); },
     .decode = [](ModuleSet& records, Decoder& decoder, Range range) {
       decodeMapIcons(partOf(records.mapIcons, range), decoder);
     },
     .write = [](OutputFolder& folder, const ModuleSet& records, Console& console) {
       return writeMapIcons(folder, records.mapIcons,
                            listOf(records.identifiers, OperandTag::Sound).bareNames, console);
     },
     .allFilesOnly = true
    },
}};
// clang-format on

const FileKind& fileKind(FileKindId id) {
  // The enumerator's value is the row number: GameMenus is 5 and picks the sixth row. `id` must be
  // one of the enumerators, since operator[] does not check the index.
  const FileKind& kind = kFileKinds[static_cast<std::size_t>(id)];
  // A row put in the wrong place would give one kind the steps of another. The string literal is
  // always true and only adds its words to the failure message; with NDEBUG defined the check is
  // gone.
  assert(kind.id == id && "the table lists the kinds in FileKindId order");
  return kind;
}

// The match is exact and case-sensitive, against the kind's name and not its input file: "scripts"
// finds a row, "scripts.txt" gives null.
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
    // Five rows have this step: troops, scripts, mission templates, game menus and strings. The
    // other rows leave `names` as it is.
    if (kind.addNames != nullptr) {
      kind.addNames(records, names);
    }
  }
  if (namesMode) {
    // This loop has to run before addIdentifierNames: at this point the filled lists are those
    // made from records, and lists added afterwards do not pass through markLaterMatches here.
    for (NameList& list : names) {
      if (list.filled) {
        markLaterMatches(list);
      }
    }
    // Outside the names mode this is skipped, so operands whose names come only from the list
    // files get none here.
    addIdentifierNames(records.identifiers, names);
  }
  return names;
}

} // namespace morvane
