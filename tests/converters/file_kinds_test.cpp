/*
 * Holds the table of file kinds against an independent list of names and files, then uses its
 * entries to load texts and name the loaded records. A kind's load fills a ModuleSet,
 * nameLoadedKinds derives from it the identifiers that operands use, and buildNameLists gathers
 * the lists looked up by position. The checks between them tie each record's index to the name at
 * the same index, since an operand refers to a record by that number.
 */
#include "converters/file_kinds.h"
#include "converters/identifier_lists.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

namespace morvane {
namespace {

struct KindCase {
  FileKindId id;
  std::string_view name;
  std::string_view inputName;
  std::string_view outputName;
};

// Written out by hand instead of taken from kFileKindLines, so that a wrong name there can't
// confirm itself. Input names don't always follow the kind: dialogs come from conversation.txt,
// animations from actions.txt and game_menus from menus.txt.
constexpr KindCase kKinds[] = {
    {FileKindId::Troops, "troops", "troops.txt", "module_troops.py"},
    {FileKindId::Dialogs, "dialogs", "conversation.txt", "module_dialogs.py"},
    {FileKindId::Scripts, "scripts", "scripts.txt", "module_scripts.py"},
    {FileKindId::Triggers, "triggers", "triggers.txt", "module_triggers.py"},
    {FileKindId::MissionTemplates, "mission_templates", "mission_templates.txt",
     "module_mission_templates.py"},
    {FileKindId::GameMenus, "game_menus", "menus.txt", "module_game_menus.py"},
    {FileKindId::Strings, "strings", "strings.txt", "module_strings.py"},
    {FileKindId::SimpleTriggers, "simple_triggers", "simple_triggers.txt",
     "module_simple_triggers.py"},
    {FileKindId::Presentations, "presentations", "presentations.txt",
     "module_presentations.py"},
    {FileKindId::SceneProps, "scene_props", "scene_props.txt",
     "module_scene_props.py"},
    {FileKindId::Items, "items", "item_kinds1.txt", "module_items.py"},
    {FileKindId::TableauMaterials, "tableau_materials", "tableau_materials.txt",
     "module_tableau_materials.py"},
    {FileKindId::MapIcons, "map_icons", "map_icons.txt", "module_map_icons.py"},
    {FileKindId::Factions, "factions", "factions.txt", "module_factions.py"},
    {FileKindId::Quests, "quests", "quests.txt", "module_quests.py"},
    {FileKindId::PartyTemplates, "party_templates", "party_templates.txt",
     "module_party_templates.py"},
    {FileKindId::Parties, "parties", "parties.txt", "module_parties.py"},
    {FileKindId::Sounds, "sounds", "sounds.txt", "module_sounds.py"},
    {FileKindId::Music, "music", "music.txt", "module_music.py"},
    {FileKindId::Skills, "skills", "skills.txt", "module_skills.py"},
    {FileKindId::Meshes, "meshes", "meshes.txt", "module_meshes.py"},
    {FileKindId::ParticleSystems, "particle_systems", "particle_systems.txt",
     "module_particle_systems.py"},
    {FileKindId::Skins, "skins", "skins.txt", "module_skins.py"},
    {FileKindId::Animations, "animations", "actions.txt",
     "module_animations.py"},
    {FileKindId::InfoPages, "info_pages", "info_pages.txt",
     "module_info_pages.py"},
    {FileKindId::Postfx, "postfx", "postfx.txt", "module_postfx.py"},
    {FileKindId::Scenes, "scenes", "scenes.txt", "module_scenes.py"},
};

TEST(FileKinds, ListEachKindOnceWithItsFiles) {
  // With equal sizes, and each row found below under its own id and name, no kind can be added to
  // the table without a row here.
  ASSERT_EQ(std::size(kKinds), kFileKinds.size());
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const FileKind& kind = fileKind(c.id);
    EXPECT_EQ(kind.name, c.name);
    EXPECT_EQ(kind.inputName, c.inputName);
    EXPECT_EQ(kind.frame->fileName, c.outputName);
    // Compares addresses: the lookup by name must return the very entry that the lookup by id
    // returns.
    EXPECT_EQ(fileKindNamed(c.name), &kind);
  }
  // A kind is found by its own name and not by the stem of its input file: conversation.txt
  // belongs to "dialogs".
  EXPECT_EQ(fileKindNamed("conversation"), nullptr);
}

TEST(FileKinds, FollowTheirLinesInTheKindsList) {
  for (const FileKindLine& line : kFileKindLines) {
    SCOPED_TRACE(line.name);
    const FileKind& kind = fileKind(line.id);
    EXPECT_EQ(kind.name, line.name);
    EXPECT_EQ(kind.inputName, line.inputName);
    EXPECT_EQ(kind.frame->fileName, line.moduleName);
    // allFilesOnly is derived from the line's `runs`: any value other than Every must set it.
    EXPECT_EQ(kind.allFilesOnly, line.runs != KindRuns::Every);
  }
}

// One reader a file: no list file of the names mode is a kind's input, or
// names a kind's records.
TEST(FileKinds, AreTheOnlyReadersOfTheirFiles) {
  for (const FileKind& kind : kFileKinds) {
    SCOPED_TRACE(kind.name);
    for (const ListFile& file : kListFiles) {
      EXPECT_NE(file.fileName, kind.inputName);
      // A kind without moduleIds names no records, so it may have the same tag as a list file; for
      // the others a shared tag would mean two sources for one list of names.
      EXPECT_TRUE(kind.moduleIds == nullptr || file.tag != kind.tag);
    }
  }
}

// What used to be read twice, by a converter and by the names mode, each
// counting records its own way; now the names are the loaded records', so
// every later operand names the record it means. Each case gives the ids
// the names mode takes (as the module file writes them) and which of them
// keep their numbers.
TEST(FileKinds, NameTheRecordsThatTheyLoad) {
  struct Case {
    std::string_view what;
    FileKindId kind;
    std::string_view text;
    std::vector<std::string_view> operandNames;
    std::vector<bool> numbered;
  };
  // Blank lines and stray CRs are where two ways of counting would drift apart: one extra record
  // shifts the number of each record after it. In the prefix case both ids come out as "noprefix";
  // that name reaches the first item, so the second must be referred to by its number, hence
  // {false, true}.
  const Case kCases[] = {
      {"a CR inside an item id stays in it",
       FileKindId::Items,
       "itemsfile version 3\n2\n"
       " itm_a\rx A A 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0\n0\n\n"
       " itm_b B B 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0\n0\n\n",
       {"a\\x0dx", "b"},
       {false, false}},
      {"a line of a blank and a CR between items is no item",
       FileKindId::Items,
       "itemsfile version 3\n2\n"
       " itm_a A A 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0\n0\n\n\r \n"
       " itm_b B B 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0\n0\n\n",
       {"a", "b"},
       {false, false}},
      {"an id without its prefix hides a later one that has it",
       FileKindId::Items,
       "itemsfile version 3\n2\n"
       " noprefix A A 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0\n0\n\n"
       " itm_noprefix B B 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n0\n0\n\n",
       {"noprefix", "noprefix"},
       {false, true}},
      {"a blank line before a scene prop's triggers is no scene prop",
       FileKindId::SceneProps,
       "scene_propsfile version 1\n 2\n"
       "spr_a 0 0 m bo_m 1\n\n-40.000000  0 \n\n\n"
       "spr_b 0 0 m bo_m 0\n\n\n",
       {"a", "b"},
       {false, false}},
      {"a blank line before a presentation's triggers is none",
       FileKindId::Presentations,
       "presentationsfile version 1\n 2\n"
       "prsnt_a 0 0 1\n \r\n-60.000000  0 \n\n\nprsnt_b 0 0 0\n\n\n",
       {"a", "b"},
       {false, false}},
      {"a blank line before a map icon's triggers is none",
       FileKindId::MapIcons,
       "map_icons_file version 1\n2\n"
       "a 0 m 1.0 0 0 0 0 1\n\n-70.000000  0 \n\n\nb 0 m 1.0 0 0 0 0 0\n\n\n",
       {"a", "b"},
       {false, false}},
      {"a blank line between tableaus is none",
       FileKindId::TableauMaterials,
       "2\ntab_a 0 m 1 1 0 0 1 1 0 \n\r\ntab_b 0 m 1 1 0 0 1 1 0 \n",
       {"a", "b"},
       {false, false}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const FileKind& kind = fileKind(c.kind);
    ModuleSet records;
    Console console;
    const std::string text(c.text); // the records view it
    (void)kind.load(text, console, records, 1);
    // The mark is indexed by the kind's id and set by hand before the naming step, because the
    // test calls the kind's load directly.
    records.loaded[static_cast<std::size_t>(c.kind)] = 1;
    nameLoadedKinds(records);
    const IdentifierList& list = listOf(records.identifiers, kind.tag);
    // Records and operand names must be equally many, as index i means the same record in both;
    // stopping here also keeps the loop below within range.
    ASSERT_EQ(kind.count(records), c.operandNames.size());
    ASSERT_EQ(list.operandNames.size(), c.operandNames.size());
    for (std::size_t i = 0; i < c.operandNames.size(); ++i) {
      SCOPED_TRACE(i);
      // A numbered record keeps no operand name.
      std::string_view name;
      // find() fails for a numbered record, so its result is inverted here, and `name` is compared
      // further down only when there is one.
      EXPECT_EQ(!list.operandNames.find(i, name), c.numbered[i]);
      if (!c.numbered[i]) {
        EXPECT_EQ(name, c.operandNames[i]);
      }
    }
  }
}

// Texts cut off at any point must load without trouble. The count must be above 0, because a
// sample that gives no record at all would let the test pass without exercising the record
// parsing.
TEST(FileKinds, LoadEveryPrefixOfTheSampleFiles) {
  for (const KindCase& c : kKinds) {
    EXPECT_GT(loadEveryPrefix(c.id, sampleFile(c.inputName)), 0u)
        << c.inputName << " loaded no record";
  }
}

// One record goes into each of five kinds, and the other kinds stay empty. The identifying field
// differs: scripts and mission templates use `name`, game menus use `id`.
TEST(BuildNameLists, FillsTheFiveListsThatOperandsNameByPosition) {
  ModuleSet records;
  records.strings.push_back({"hello", "Hello"});
  loadTroops(records, {"player"});
  records.scripts.emplace_back().name = "game_start";
  records.missionTemplates.emplace_back().name = "town";
  records.gameMenus.emplace_back().id = "start";
  const NameLists names = buildNameLists(records);
  // Collecting the filled tags and comparing them as a set catches both a list that was forgotten
  // and one filled without reason.
  std::set<std::size_t> filled;
  for (std::size_t tag = 0; tag < names.size(); ++tag) {
    if (names[tag].filled) {
      filled.insert(tag);
      ASSERT_EQ(names[tag].names.size(), 1u);
      EXPECT_TRUE(names[tag].numbered.empty());
    }
  }
  EXPECT_EQ(filled, (std::set<std::size_t>{3, 5, 11, 12, 13}));
  // The position in NameLists is the tag, so these lines also catch two lists that were swapped:
  // "hello" from the strings must be at 3 and "player" from the troops at 5.
  EXPECT_EQ(names[3].names[0], "hello");
  EXPECT_EQ(names[5].names[0], "player");
  EXPECT_EQ(names[11].names[0], "town");
  EXPECT_EQ(names[12].names[0], "start");
  EXPECT_EQ(names[13].names[0], "game_start");
}

} // namespace
} // namespace morvane
