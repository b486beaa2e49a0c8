// The table of file kinds: each kind's steps bound to its list of the run's
// records by small binders, one row a kind.
#include "converters/file_kinds.h"

#include <algorithm>
#include <cassert>

namespace morvane {
namespace {

using Lists = ModuleSet;

// The records of `range` in a list.
template <typename Record>
std::span<Record> partOf(std::vector<Record>& records, Range range) {
  // The range is half open: {2, 5} gives the records 2, 3 and 4. It must satisfy first <= last <=
  // size, as subspan checks neither bound, and the span stays good only while the vector is not
  // resized.
  return std::span<Record>(records).subspan(range.first,
                                            range.last - range.first);
}

// The names of a list's records, by position, for the decoder.
template <typename Record, typename Field>
NameList namesOf(const std::vector<Record>& records, Field Record::*field) {
  NameList list;
  // Set even when there are no records, because buildNameLists picks the lists for
  // markLaterMatches by this mark and not by their size.
  list.filled = true;
  for (const Record& record : records) {
    // Each record adds one name, an empty or repeated one too, so that a name's position stays
    // equal to its record's index.
    list.names.add(record.*field);
  }
  return list;
}

// The steps of a kind whose steps take its list alone.
template <auto List, auto Load>
LoadStatus loadList(std::string_view text, Console& console, ModuleSet& records,
                    unsigned) {
  // The thread count is left unnamed and unused. It is in the signature only so that this binder
  // and loadListInParts fit the same `load` field of a row.
  return Load(text, console, records.*List);
}

// The same for a kind whose records load in parts.
template <auto List, auto Load>
LoadStatus loadListInParts(std::string_view text, Console& console,
                           ModuleSet& records, unsigned threads) {
  // `Load` is called here with a fourth argument, so a loader without a thread parameter does not
  // compile with this binder and belongs with loadList.
  return Load(text, console, records.*List, threads);
}

// The member pointer is a template argument rather than a captured value, so each use, such as
// countList<&Lists::troops>, is a plain function whose address a constexpr row can hold. It asks
// only for a size() of the member, which lets it serve the troops as well, whose loading and
// naming need functions of their own.
template <auto List> std::size_t countList(const ModuleSet& records) {
  return (records.*List).size();
}

// `Decode` is handed the records of `range` and no others, so calls with ranges that do not
// overlap work on separate records of the list. They still share whatever decoder the caller
// passes to them.
template <auto List, auto Decode>
void decodeList(ModuleSet& records, Decoder& decoder, Range range) {
  Decode(partOf(records.*List, range), decoder);
}

// For a kind whose writer has no use for flag words. The unnamed FlagWriter parameter keeps the
// signature equal to writeListWithFlags, so the caller can run every row's `write` the same way.
template <auto List, auto Write>
bool writeList(OutputFolder& folder, const ModuleSet& records,
               const FlagWriter&, Console& console) {
  return Write(folder, records.*List, console);
}

// The same for a kind whose module file has flag fields.
template <auto List, auto Write>
bool writeListWithFlags(OutputFolder& folder, const ModuleSet& records,
                        const FlagWriter& flags, Console& console) {
  // The result of `Write` goes back unchanged, as in the other binders, so a failed write reaches
  // the caller.
  return Write(folder, records.*List, flags, console);
}

// The names of a list's records, by position, for the decoder.
template <auto List, auto Field, OperandTag Tag>
void addNamesOf(const ModuleSet& records, NameLists& names) {
  // This assigns the whole list and does not append, so two kinds with one tag would leave only
  // the names of the later one. The rows that use this binder each have a tag of their own.
  listOf(names, Tag) = namesOf(records.*List, Field);
}

// Each record's id as its module file writes it; `Escaped`: the kind keeps
// its ids cleaned, escaped for a quoted literal.
template <auto List, auto Field, bool Escaped>
ModuleIds moduleIdsOf(const ModuleSet& records) {
  // A reference into `records`, not a copy. The lambda below captures it by reference and is
  // called after this function has returned, which works because it then refers to the list
  // itself. `records` must outlive the returned ModuleIds, and the list must not shrink below the
  // size taken here.
  const auto& list = records.*List;
  return {list.size(),
          [&list](std::size_t i) { return std::string_view(list[i].*Field); },
          Escaped};
}

// Whether a block of a record carries an object tag, record by record.
bool tagged(const TriggerRecord& trigger) {
  // One tagged block is enough, and the consequences are looked at only when the conditions carry
  // no tag.
  return hasObjectTag(trigger.conditions) || hasObjectTag(trigger.consequences);
}
bool tagged(const ScriptRecord& script) {
  return hasObjectTag(script.block);
}
bool tagged(const DialogRecord& dialog) {
  return hasObjectTag(dialog.conditions) || hasObjectTag(dialog.consequences);
}
// A mission template has no blocks of its own that count here. It is tagged when one of its
// triggers is, by the overload for TriggerRecord above, and a template without triggers is not.
bool tagged(const MissionTemplateRecord& missionTemplate) {
  return std::any_of(
      missionTemplate.triggers.begin(), missionTemplate.triggers.end(),
      [](const TriggerRecord& trigger) { return tagged(trigger); });
}
// Three places can hold a tag: the menu's own block, and the conditions and the consequences of
// each option. A menu with an untagged block is therefore still tagged when, say, only its second
// option has a tagged consequence.
bool tagged(const GameMenuRecord& menu) {
  return hasObjectTag(menu.block) ||
         std::any_of(menu.options.begin(), menu.options.end(),
                     [](const GameMenuOptionRecord& option) {
                       return hasObjectTag(option.conditions) ||
                              hasObjectTag(option.consequences);
                     });
}

// The call of `tagged` picks the overload by the record's type, so a kind can use this binder only
// when an overload for its record exists; otherwise the row does not compile. The search stops at
// the first tagged record, and an empty list gives false.
template <auto List> bool hasObjectTagsIn(const ModuleSet& records) {
  return std::any_of((records.*List).begin(), (records.*List).end(),
                     [](const auto& record) { return tagged(record); });
}

// The bare names of the list file of `tag`, by index.
std::span<const std::string_view> bareNamesOf(const ModuleSet& records,
                                              OperandTag tag) {
  // The names are those that nameLoadedKinds puts into `identifiers`, so it has to run before the
  // writers below that ask for them. The span looks into `records` and holds only while that list
  // is unchanged.
  return listOf(records.identifiers, tag).bareNames;
}

// Troops need their own loader binder because loadTroopsText fills two members, the troops and
// `troopTexts`, where loadList can pass only one.
LoadStatus loadTroops(std::string_view text, Console& console,
                      ModuleSet& records, unsigned) {
  return loadTroopsText(text, console, records.troops, records.troopTexts);
}

bool writeTroopsFile(OutputFolder& folder, const ModuleSet& records,
                     const FlagWriter& flags, Console& console) {
  // The two members are set by position and both get a span of the same type, so swapping factions
  // and items would compile and give troops the wrong names.
  const TroopNames names = {bareNamesOf(records, OperandTag::Faction),
                            bareNamesOf(records, OperandTag::Item)};
  return writeTroops(folder, records.troops, names, flags, console);
}

// The writers from here on need the names of other kinds besides their own list, which
// writeListWithFlags cannot pass. Each fetches them by the other kind's tag, here the meshes, and
// hands them over in the order its writer expects.
bool writePresentationsFile(OutputFolder& folder, const ModuleSet& records,
                            const FlagWriter& flags, Console& console) {
  return writePresentations(folder, records.presentations,
                            bareNamesOf(records, OperandTag::Mesh), flags,
                            console);
}

bool writeItemsFile(OutputFolder& folder, const ModuleSet& records,
                    const FlagWriter& flags, Console& console) {
  // The names passed are the factions', not the items' own, so the output depends on whether the
  // factions were named before the items are written.
  return writeItems(folder, records.items,
                    bareNamesOf(records, OperandTag::Faction), flags, console);
}

bool writeMapIconsFile(OutputFolder& folder, const ModuleSet& records,
                       const FlagWriter& flags, Console& console) {
  // Only the sound names come from outside the list. The map icons' own names are not needed here,
  // though flagWriterFor passes them to other writers through the flag context.
  return writeMapIcons(folder, records.mapIcons,
                       bareNamesOf(records, OperandTag::Sound), flags, console);
}

// The ids of the troops as module_troops.py writes them, by index, which
// chest troops give in every run.
std::span<const std::string_view> troopIdsOf(const ModuleSet& records) {
  return records.troops.ids();
}

// The troops' names, by position, for the decoder.
void addTroopNames(const ModuleSet& records, NameLists& names) {
  NameList& list = listOf(names, OperandTag::Troop);
  // Does for the troops what namesOf does for a plain vector of records. That template cannot be
  // used, since the names come from ids() and not from a field of each record.
  list.filled = true;
  for (const std::string_view id : records.troops.ids()) {
    list.names.add(id);
  }
}

// The troops' ids as module_troops.py writes them, cleaned.
ModuleIds troopModuleIds(const ModuleSet& records) {
  const std::span<const std::string_view> ids = records.troops.ids();
  // The lambda captures the span by value. `ids` is a local, so a capture by reference would
  // dangle once this function returns. The last value, true, stands where moduleIdsOf puts
  // `Escaped`.
  return {ids.size(), [ids](std::size_t i) { return ids[i]; }, true};
}

bool writePartyTemplatesFile(OutputFolder& folder, const ModuleSet& records,
                             const FlagWriter& flags, Console& console) {
  // Troop names go before faction names. Both arguments are spans of the same type, so the
  // compiler does not notice a swap.
  return writePartyTemplates(
      folder, records.partyTemplates, bareNamesOf(records, OperandTag::Troop),
      bareNamesOf(records, OperandTag::Faction), flags, console);
}

bool writePartiesFile(OutputFolder& folder, const ModuleSet& records,
                      const FlagWriter& flags, Console& console) {
  // quotedNames takes these strings beside the lists, and the views it returns may look into them.
  // They are therefore locals that live until writeParties has returned, and each list has its
  // own, so that building the party names cannot disturb the text of the menu names.
  std::string menuTexts;
  std::string partyTexts;
  const std::vector<std::string_view> menus =
      quotedNames(listOf(records.identifiers, OperandTag::GameMenu), menuTexts);
  const std::vector<std::string_view> parties =
      quotedNames(listOf(records.identifiers, OperandTag::Party), partyTexts);
  // Five lists of names follow the parties, in the order troops, factions, party templates, menus,
  // parties. The first three are bare names and the last two come from quotedNames. The parties'
  // own names are among them, so a party's entry can be written with the name of another party.
  return writeParties(folder, records.parties,
                      bareNamesOf(records, OperandTag::Troop),
                      bareNamesOf(records, OperandTag::Faction),
                      bareNamesOf(records, OperandTag::PartyTemplate), menus,
                      parties, flags, console);
}

bool writeSkinsFile(OutputFolder& folder, const ModuleSet& records,
                    const FlagWriter& flags, Console& console) {
  // Of the names in `identifiers`, skins take the particle systems'. The names of the skins
  // themselves travel the other way, from the skin records into the flag context, in
  // flagWriterFor.
  return writeSkins(folder, records.skins,
                    bareNamesOf(records, OperandTag::ParticleSystem), flags,
                    console);
}

bool writeScenesFile(OutputFolder& folder, const ModuleSet& records,
                     const FlagWriter& flags, Console& console) {
  // The troops come from troopIdsOf and not from bareNamesOf, so this output does not depend on
  // nameLoadedKinds having run for them.
  return writeScenes(folder, records.scenes, troopIdsOf(records), flags,
                     console);
}

void checkScenes(const ModuleSet& records, Console& console) {
  // Checks against the same troop ids that writeScenesFile passes on, so the warnings and the
  // written file go by one list.
  checkChestTroops(records.scenes, troopIdsOf(records), console);
}

// A row with the name and runs of its kind's line; a row whose input file
// is not its line's stops the compiling of the table.
constexpr FileKind row(FileKind kind) {
  // The line is found by the row's own id, so this function cannot notice a row that stands at the
  // wrong place in the table; rowsInLineOrder does that.
  const FileKindLine& line = kFileKindLines[static_cast<std::size_t>(kind.id)];
  if (kind.inputName != line.inputName) {
    // A throw that is reached during constant evaluation is a compile error, and kFileKinds is
    // constexpr, so a mismatch stops the build and nothing is ever thrown at run time.
    throw "a row's input file is not its kind's line's";
  }
  // `kind` is a copy of the row as written below. The name and the runs are filled in here from
  // kFileKindLines, so a row that set them itself would have them overwritten.
  kind.name = line.name;
  // Any value but Every makes the kind one for the runs over all files, so a further KindRuns
  // value would count as such without a change here.
  kind.allFilesOnly = line.runs != KindRuns::Every;
  return kind;
}

} // namespace

using enum FileKindId;

// clang-format off
constexpr std::array<FileKind, kFileKindCount> kFileKinds = {{
    row({.id = Troops, .inputName = kTroopsFile, .frame = &kTroopsFrame,
         .load = loadTroops,
         .count = countList<&Lists::troops>,
         .write = writeTroopsFile,
         .addNames = addTroopNames,
         .tag = OperandTag::Troop,
         .moduleIds = troopModuleIds,
         .keepsInput = true}),
    row({.id = Dialogs, .inputName = kDialogsFile, .frame = &kDialogsFrame,
         .load = loadListInParts<&Lists::dialogs, loadDialogsText>,
         .count = countList<&Lists::dialogs>,
         .decode = decodeList<&Lists::dialogs, decodeDialogs>,
         .write = writeListWithFlags<&Lists::dialogs, writeDialogs>,
         .hasObjectTags = hasObjectTagsIn<&Lists::dialogs>}),
    row({.id = Scripts, .inputName = kScriptsFile, .frame = &kScriptsFrame,
         .load = loadListInParts<&Lists::scripts, loadScriptsText>,
         .count = countList<&Lists::scripts>,
         .decode = decodeList<&Lists::scripts, decodeScripts>,
         .write = writeList<&Lists::scripts, writeScripts>,
         .addNames = addNamesOf<&Lists::scripts, &ScriptRecord::name, OperandTag::Script>,
         .hasObjectTags = hasObjectTagsIn<&Lists::scripts>,
         .tag = OperandTag::Script,
         .moduleIds = moduleIdsOf<&Lists::scripts, &ScriptRecord::name, true>}),
    row({.id = Triggers, .inputName = kTriggersFile, .frame = &kTriggersFrame,
         .load = loadList<&Lists::triggers, loadTriggersText>,
         .count = countList<&Lists::triggers>,
         .decode = decodeList<&Lists::triggers, decodeTriggers>,
         .write = writeListWithFlags<&Lists::triggers, writeTriggers>,
         .hasObjectTags = hasObjectTagsIn<&Lists::triggers>}),
    row({.id = MissionTemplates, .inputName = kMissionTemplatesFile,
         .frame = &kMissionTemplatesFrame,
         .load = loadList<&Lists::missionTemplates, loadMissionTemplatesText>,
         .count = countList<&Lists::missionTemplates>,
         .decode = decodeList<&Lists::missionTemplates, decodeMissionTemplates>,
         .write = writeListWithFlags<&Lists::missionTemplates, writeMissionTemplates>,
         .addNames = addNamesOf<&Lists::missionTemplates, &MissionTemplateRecord::name, OperandTag::MissionTemplate>,
         .hasObjectTags = hasObjectTagsIn<&Lists::missionTemplates>,
         .tag = OperandTag::MissionTemplate,
         .moduleIds = moduleIdsOf<&Lists::missionTemplates, &MissionTemplateRecord::name, true>}),
    row({.id = GameMenus, .inputName = kGameMenusFile, .frame = &kGameMenusFrame,
         .load = loadList<&Lists::gameMenus, loadGameMenusText>,
         .count = countList<&Lists::gameMenus>,
         .decode = decodeList<&Lists::gameMenus, decodeGameMenus>,
         .write = writeListWithFlags<&Lists::gameMenus, writeGameMenus>,
         .addNames = addNamesOf<&Lists::gameMenus, &GameMenuRecord::id, OperandTag::GameMenu>,
         .hasObjectTags = hasObjectTagsIn<&Lists::gameMenus>,
         .tag = OperandTag::GameMenu,
         .moduleIds = moduleIdsOf<&Lists::gameMenus, &GameMenuRecord::id, true>}),
    row({.id = Strings, .inputName = kStringsFile, .frame = &kStringsFrame,
         .load = loadList<&Lists::strings, loadStringsText>,
         .count = countList<&Lists::strings>,
         .write = writeList<&Lists::strings, writeStrings>,
         .addNames = addNamesOf<&Lists::strings, &StringRecord::id, OperandTag::String>,
         .tag = OperandTag::String,
         .moduleIds = moduleIdsOf<&Lists::strings, &StringRecord::id, true>}),
    row({.id = SimpleTriggers, .inputName = kSimpleTriggersFile,
         .frame = &kSimpleTriggersFrame,
         .load = loadList<&Lists::simpleTriggers, loadSimpleTriggersText>,
         .count = countList<&Lists::simpleTriggers>,
         .decode = decodeList<&Lists::simpleTriggers, decodeTriggerList>,
         .write = writeListWithFlags<&Lists::simpleTriggers, writeSimpleTriggers>}),
    row({.id = Presentations, .inputName = kPresentationsFile,
         .frame = &kPresentationsFrame,
         .load = loadList<&Lists::presentations, loadPresentationsText>,
         .count = countList<&Lists::presentations>,
         .decode = decodeList<&Lists::presentations, decodePresentations>,
         .write = writePresentationsFile,
         .tag = OperandTag::Presentation,
         .moduleIds = moduleIdsOf<&Lists::presentations, &PresentationRecord::id, true>}),
    row({.id = SceneProps, .inputName = kScenePropsFile,
         .frame = &kScenePropsFrame,
         .load = loadList<&Lists::sceneProps, loadScenePropsText>,
         .count = countList<&Lists::sceneProps>,
         .decode = decodeList<&Lists::sceneProps, decodeSceneProps>,
         .write = writeListWithFlags<&Lists::sceneProps, writeSceneProps>,
         .tag = OperandTag::SceneProp,
         .moduleIds = moduleIdsOf<&Lists::sceneProps, &ScenePropRecord::id, true>}),
    row({.id = Items, .inputName = kItemsFile, .frame = &kItemsFrame,
         .load = loadList<&Lists::items, loadItemsText>,
         .count = countList<&Lists::items>,
         .decode = decodeList<&Lists::items, decodeItems>,
         .write = writeItemsFile,
         .tag = OperandTag::Item,
         .moduleIds = moduleIdsOf<&Lists::items, &ItemRecord::id, true>}),
    row({.id = TableauMaterials, .inputName = kTableauMaterialsFile,
         .frame = &kTableauMaterialsFrame,
         .load = loadList<&Lists::tableauMaterials, loadTableauMaterialsText>,
         .count = countList<&Lists::tableauMaterials>,
         .decode = decodeList<&Lists::tableauMaterials, decodeTableauMaterials>,
         .write = writeList<&Lists::tableauMaterials, writeTableauMaterials>,
         .tag = OperandTag::Tableau,
         .moduleIds = moduleIdsOf<&Lists::tableauMaterials, &TableauMaterialRecord::id, true>}),
    row({.id = MapIcons, .inputName = kMapIconsFile, .frame = &kMapIconsFrame,
         .load = loadList<&Lists::mapIcons, loadMapIconsText>,
         .count = countList<&Lists::mapIcons>,
         .decode = decodeList<&Lists::mapIcons, decodeMapIcons>,
         .write = writeMapIconsFile,
         .tag = OperandTag::MapIcon,
         .moduleIds = moduleIdsOf<&Lists::mapIcons, &MapIconRecord::id, true>}),
    row({.id = Factions, .inputName = kFactionsFile, .frame = &kFactionsFrame,
         .load = loadList<&Lists::factions, loadFactionsText>,
         .count = countList<&Lists::factions>,
         .write = writeListWithFlags<&Lists::factions, writeFactions>,
         .tag = OperandTag::Faction,
         .moduleIds = moduleIdsOf<&Lists::factions, &FactionRecord::id, false>,
         .keepsInput = true}),
    row({.id = Quests, .inputName = kQuestsFile, .frame = &kQuestsFrame,
         .load = loadList<&Lists::quests, loadQuestsText>,
         .count = countList<&Lists::quests>,
         .write = writeListWithFlags<&Lists::quests, writeQuests>,
         .tag = OperandTag::Quest,
         .moduleIds = moduleIdsOf<&Lists::quests, &QuestRecord::id, false>,
         .keepsInput = true}),
    row({.id = PartyTemplates, .inputName = kPartyTemplatesFile,
         .frame = &kPartyTemplatesFrame,
         .load = loadList<&Lists::partyTemplates, loadPartyTemplatesText>,
         .count = countList<&Lists::partyTemplates>,
         .write = writePartyTemplatesFile,
         .tag = OperandTag::PartyTemplate,
         .moduleIds = moduleIdsOf<&Lists::partyTemplates, &PartyTemplateRecord::id, false>,
         .keepsInput = true}),
    row({.id = Parties, .inputName = kPartiesFile, .frame = &kPartiesFrame,
         .load = loadList<&Lists::parties, loadPartiesText>,
         .count = countList<&Lists::parties>,
         .write = writePartiesFile,
         .tag = OperandTag::Party,
         .moduleIds = moduleIdsOf<&Lists::parties, &PartyRecord::id, false>,
         .keepsInput = true}),
    row({.id = Sounds, .inputName = kSoundsFile, .frame = &kSoundsFrame,
         .load = loadList<&Lists::sounds, loadSoundsText>,
         .count = countList<&Lists::sounds>,
         .write = writeListWithFlags<&Lists::sounds, writeSounds>,
         .tag = OperandTag::Sound,
         .moduleIds = moduleIdsOf<&Lists::sounds, &SoundRecord::id, false>,
         .keepsInput = true}),
    row({.id = Music, .inputName = kMusicFile, .frame = &kMusicFrame,
         .load = loadList<&Lists::musicTracks, loadMusicText>,
         .count = countList<&Lists::musicTracks>,
         .write = writeListWithFlags<&Lists::musicTracks, writeMusic>,
         .tag = OperandTag::Music,
         .moduleIds = moduleIdsOf<&Lists::musicTracks, &MusicTrackRecord::id, false>,
         .keepsInput = true}),
    row({.id = Skills, .inputName = kSkillsFile, .frame = &kSkillsFrame,
         .load = loadList<&Lists::skills, loadSkillsText>,
         .count = countList<&Lists::skills>,
         .write = writeListWithFlags<&Lists::skills, writeSkills>,
         .tag = OperandTag::Skill,
         .moduleIds = moduleIdsOf<&Lists::skills, &SkillRecord::id, false>,
         .keepsInput = true}),
    row({.id = Meshes, .inputName = kMeshesFile, .frame = &kMeshesFrame,
         .load = loadList<&Lists::meshes, loadMeshesText>,
         .count = countList<&Lists::meshes>,
         .write = writeListWithFlags<&Lists::meshes, writeMeshes>,
         .tag = OperandTag::Mesh,
         .moduleIds = moduleIdsOf<&Lists::meshes, &MeshRecord::id, false>,
         .keepsInput = true}),
    row({.id = ParticleSystems, .inputName = kParticleSystemsFile,
         .frame = &kParticleSystemsFrame,
         .load = loadList<&Lists::particleSystems, loadParticleSystemsText>,
         .count = countList<&Lists::particleSystems>,
         .write = writeListWithFlags<&Lists::particleSystems, writeParticleSystems>,
         .tag = OperandTag::ParticleSystem,
         .moduleIds = moduleIdsOf<&Lists::particleSystems, &ParticleSystemRecord::id, false>,
         .keepsInput = true}),
    row({.id = Skins, .inputName = kSkinsFile, .frame = &kSkinsFrame,
         .load = loadList<&Lists::skins, loadSkinsText>,
         .count = countList<&Lists::skins>,
         .write = writeSkinsFile,
         .keepsInput = true,
         .namesFlagContext = true}),
    row({.id = Animations, .inputName = kActionsFile, .frame = &kAnimationsFrame,
         .load = loadList<&Lists::animations, loadAnimationsText>,
         .count = countList<&Lists::animations>,
         .write = writeListWithFlags<&Lists::animations, writeAnimations>,
         .tag = OperandTag::Action,
         .moduleIds = moduleIdsOf<&Lists::animations, &AnimationRecord::id, false>,
         .keepsInput = true}),
    row({.id = InfoPages, .inputName = kInfoPagesFile, .frame = &kInfoPagesFrame,
         .load = loadList<&Lists::infoPages, loadInfoPagesText>,
         .count = countList<&Lists::infoPages>,
         .write = writeList<&Lists::infoPages, writeInfoPages>,
         .keepsInput = true}),
    row({.id = Postfx, .inputName = kPostfxFile, .frame = &kPostfxFrame,
         .load = loadList<&Lists::postfxParams, loadPostfxText>,
         .count = countList<&Lists::postfxParams>,
         .write = writeListWithFlags<&Lists::postfxParams, writePostfx>,
         .keepsInput = true}),
    row({.id = Scenes, .inputName = kScenesFile, .frame = &kScenesFrame,
         .load = loadList<&Lists::scenes, loadScenesText>,
         .count = countList<&Lists::scenes>,
         .write = writeScenesFile,
         .check = checkScenes,
         .tag = OperandTag::Scene,
         .moduleIds = moduleIdsOf<&Lists::scenes, &SceneRecord::id, false>,
         .keepsInput = true}),
}};
// clang-format on

// Each row stands at its kind's place.
constexpr bool rowsInLineOrder() {
  // Tests that the id at each place is the place's own number. If the rows of Scripts and Triggers
  // were swapped, each would still pass row(), but here the first of the two places would hold the
  // wrong id and the build would stop.
  for (std::size_t i = 0; i < kFileKindCount; ++i) {
    if (kFileKinds[i].id != static_cast<FileKindId>(i)) {
      return false;
    }
  }
  return true;
}
// fileKind takes a row by its position without a search, so a row out of place would give one kind
// the steps of another. The check costs nothing at run time.
static_assert(rowsInLineOrder(), "kFileKinds lists the kinds in their order");

const FileKind& fileKind(FileKindId id) {
  // `id` must be one of the kinds in the table, since the index is not checked against its size.
  // The reference points into a constant table and holds for the whole run.
  const FileKind& kind = kFileKinds[static_cast<std::size_t>(id)];
  assert(kind.id == id && "the table lists the kinds in FileKindId order");
  return kind;
}

// The match is exact, so a difference in case finds nothing. A name that no row has gives a null
// pointer, which the caller has to test before use.
const FileKind* fileKindNamed(std::string_view name) {
  for (const FileKind& kind : kFileKinds) {
    if (kind.name == name) {
      return &kind;
    }
  }
  return nullptr;
}

bool anyObjectTags(const ModuleSet& records) {
  return std::any_of(
      kFileKinds.begin(), kFileKinds.end(), [&](const FileKind& kind) {
        // Kinds kept for the runs over all files are left out even when their records carry tags.
        // The null test must come before the call, because many rows have no `hasObjectTags`:
        // SimpleTriggers, for one, is decoded but never counts here.
        return !kind.allFilesOnly && kind.hasObjectTags != nullptr &&
               kind.hasObjectTags(records);
      });
}

void nameLoadedKinds(ModuleSet& records) {
  for (const FileKind& kind : kFileKinds) {
    // Two sorts of kinds are passed over: those without `moduleIds`, such as Dialogs and Skins,
    // and those whose input was not loaded in this run. Their entry in `identifiers` is left as it
    // was, so a writer that asks for its names gets what already stood there.
    if (kind.moduleIds == nullptr ||
        records.loaded[static_cast<std::size_t>(kind.id)] == 0) {
      continue;
    }
    // `loaded` is indexed by the kind's id but `identifiers` by its operand tag. These are two
    // enums with their own numbering, so one index must not be used for the other. The ModuleIds
    // reads the record lists while `identifiers` is written, which are separate members of
    // `records`.
    nameKindRecords(kind.tag, kind.moduleIds(records),
                    records.identifiers[static_cast<std::size_t>(kind.tag)]);
  }
}

// In names mode this reads `identifiers`, so nameLoadedKinds has to run first. `sink` and
// `skinNames` belong to the caller: the result keeps the sink's address, and both should live as
// long as the FlagWriter is in use.
FlagWriter flagWriterFor(const ModuleSet& records, bool namesMode,
                         WordSink& sink,
                         std::vector<std::string_view>& skinNames) {
  FlagWriter flags;
  // Without names mode the default FlagWriter is returned, and neither `sink` nor `skinNames` is
  // touched.
  if (!namesMode) {
    return flags;
  }
  flags.words = true;
  flags.sink = &sink;
  // The caller's vector may hold names from an earlier call, which would shift each skin's
  // position.
  skinNames.clear();
  // Skin names come straight from the records, as the Skins row has no `moduleIds` and so
  // nameLoadedKinds makes no list for them. One name a record keeps the position equal to the
  // skin's index.
  for (const SkinRecord& skin : records.skins) {
    skinNames.push_back(skin.name);
  }
  // Set only after the loop, since push_back can move the vector's storage and a span taken
  // earlier would not follow it.
  flags.context.skinNames = skinNames;
  // These lists are looked up by tag whether or not their kind was loaded; nothing here tells an
  // unloaded kind from one without records.
  flags.context.mapIcons = bareNamesOf(records, OperandTag::MapIcon);
  flags.context.troops = bareNamesOf(records, OperandTag::Troop);
  flags.context.partyTemplates =
      bareNamesOf(records, OperandTag::PartyTemplate);
  flags.context.scenes = bareNamesOf(records, OperandTag::Scene);
  return flags;
}

// Works in two stages: the names from the loaded records first, then, in names mode only, the
// marks and the names from `identifiers`. The second stage relies on nameLoadedKinds having run on
// `records`.
NameLists buildNameLists(const ModuleSet& records, bool namesMode) {
  NameLists names;
  for (const FileKind& kind : kFileKinds) {
    // Kinds without the hook, such as Items, add nothing here. There is no test of `loaded`, so a
    // kind with the hook whose file was not read still gets a list marked as filled, with no names
    // if it has no records. Each hook writes only the list of its own tag, so the order of the
    // rows does not matter.
    if (kind.addNames != nullptr) {
      kind.addNames(records, names);
    }
  }
  if (namesMode) {
    for (NameList& list : names) {
      // Only lists filled by the hooks above are marked. This has to come before
      // addIdentifierNames, so that the marking sees the names from the records and not what that
      // call adds.
      if (list.filled) {
        markLaterMatches(list);
      }
    }
    addIdentifierNames(records.identifiers, names);
  }
  return names;
}

} // namespace morvane
