// The scenes converter. After the header and count lines, four lines per
// scene: `scn_<id> <id> flags mesh body min_x min_y max_x max_y water
// terrain`, the passage count and the scene indices, the chest troop count
// and the troop indices, and the outer terrain (`0` for none). Passages and
// chest troops take ids only, so each index is written as the id of what
// it names.
#include "converters/scenes.h"

#include "converters/field_tokens.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>
#include <limits>
#include <unordered_map>

namespace morvane {

// clang-format off
const ModuleFrame kScenesFrame = {
    "module_scenes.py", "module_scenes.py",
    "from header_common import *\r\n"
    "from header_scenes import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "scenes = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "scn_";

// The passage values that name no scene.
constexpr std::size_t kExitPassage = 100000;
constexpr std::string_view kExitId = "exit";

// What the build writes for a scene without an outer terrain.
constexpr std::string_view kNoOuterTerrain = "0";

// Where loading found a scene's passages, for the check once the list is
// whole.
struct PassagesLine {
  std::size_t lineNumber = 0;
  bool warned = false;
};

// What a passage token names.
enum class PassageKind : unsigned char { Exit, None, Scene, Missing };

struct Passage {
  PassageKind kind = PassageKind::Missing;
  std::size_t index = 0; // the scene, for PassageKind::Scene
};

Passage passageOf(std::string_view token, std::size_t sceneCount) {
  std::size_t value = 0;
  if (!readIndex(token, std::numeric_limits<std::size_t>::max(), value)) {
    return {};
  }
  if (value == kExitPassage) {
    return {PassageKind::Exit, 0};
  }
  if (value == 0) {
    return {PassageKind::None, 0};
  }
  return value < sceneCount ? Passage{PassageKind::Scene, value} : Passage();
}

// The first index of each id in `ids`.
template <typename Ids, typename IdOf>
std::unordered_map<std::string_view, std::size_t> firstIndices(const Ids& ids,
                                                               IdOf idOf) {
  std::unordered_map<std::string_view, std::size_t> first;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    first.emplace(idOf(ids[i]), i);
  }
  return first;
}

// Reads the next line of a scene; false, warned at the last line read,
// when the text ended first.
bool nextSceneLine(ListCursor& cursor, Warnings& warnings,
                   std::string_view& line) {
  if (cursor.nextFilledLine(line, warnings)) {
    return true;
  }
  warnings.at(cursor.lineNumber());
  return false;
}

// Sets `list` to the indices after the count of a passages or chest troops
// line; true, warned, when the count is not the list's length or an index
// is no integer.
bool readIndexLine(std::string_view line, std::size_t lineNumber,
                   Warnings& warnings, std::string_view& list) {
  TokenWalker walker(line);
  std::string_view countToken;
  (void)walker.next(countToken);
  list = walker.rest();
  std::size_t count = 0;
  bool wellFormed = readCount(countToken, count);
  std::size_t found = 0;
  TokenWalker indices(list);
  for (std::string_view token; indices.next(token);) {
    ++found;
    wellFormed = wellFormed && isInteger(token);
  }
  if (!wellFormed || found != count) {
    warnings.at(lineNumber);
    return true;
  }
  return false;
}

// Fills `record` from the scene whose first line is `line`; false when the
// text ended inside it.
bool readScene(ListCursor& cursor, std::string_view line, Warnings& warnings,
               SceneRecord& record, PassagesLine& passages) {
  std::array<std::string_view, 11> fields;
  bool wellFormed = takeFields(line, fields) == fields.size();
  const std::string_view idToken = fields[0];
  record.id = fields[1];
  // Token 0 is made from token 1, which the build gives back only without
  // a tab (it makes tabs "_").
  wellFormed = wellFormed && idToken.starts_with(kIdPrefix) &&
               isIdentifierOf(idToken.substr(kIdPrefix.size()), record.id) &&
               record.id.find('\t') == std::string_view::npos;
  record.flags = fields[2];
  record.mesh = fields[3];
  record.body = fields[4];
  record.minX = fields[5];
  record.minY = fields[6];
  record.maxX = fields[7];
  record.maxY = fields[8];
  record.waterLevel = fields[9];
  record.terrainCode = fields[10];
  wellFormed = wellFormed && isInteger(record.flags);
  for (const std::string_view number : {record.minX, record.minY, record.maxX,
                                        record.maxY, record.waterLevel}) {
    wellFormed = wellFormed && isPlainNumber(number);
  }
  if (!wellFormed) {
    warnings.at(cursor.lineNumber());
  }
  if (!nextSceneLine(cursor, warnings, line)) {
    return false;
  }
  passages.lineNumber = cursor.lineNumber();
  passages.warned =
      readIndexLine(line, passages.lineNumber, warnings, record.passages);
  if (!nextSceneLine(cursor, warnings, line)) {
    passages.warned = true; // at the end of the text, its last line
    return false;
  }
  record.chestTroopsLine = cursor.lineNumber();
  record.chestTroopsWarned =
      readIndexLine(line, record.chestTroopsLine, warnings, record.chestTroops);
  if (!nextSceneLine(cursor, warnings, line)) {
    record.chestTroopsWarned = true; // at the end of the text, its last line
    return false;
  }
  std::array<std::string_view, 1> outer;
  if (takeFields(line, outer) != outer.size()) {
    warnings.at(cursor.lineNumber());
  }
  record.outerTerrain = outer[0];
  return true;
}

// Warns at each passages line that holds a passage that no id gives back:
// a passage names a scene by the first scene with its id.
void checkPassages(const std::vector<SceneRecord>& scenes,
                   const std::vector<PassagesLine>& lines, Warnings& warnings) {
  const auto first =
      firstIndices(scenes, [](const SceneRecord& scene) { return scene.id; });
  for (std::size_t i = 0; i < scenes.size() && i < lines.size(); ++i) {
    if (lines[i].warned) {
      continue;
    }
    TokenWalker walker(scenes[i].passages);
    for (std::string_view token; walker.next(token);) {
      const Passage passage = passageOf(token, scenes.size());
      if (passage.kind == PassageKind::Missing ||
          (passage.kind == PassageKind::Scene &&
           !(first.at(scenes[passage.index].id) == passage.index &&
             scenes[passage.index].id != kExitId &&
             !scenes[passage.index].id.empty()))) {
        warnings.at(lines[i].lineNumber);
        break;
      }
    }
  }
}

void appendPassages(std::string& out, const std::vector<SceneRecord>& scenes,
                    std::string_view passages) {
  out.push_back('[');
  TokenWalker walker(passages);
  bool firstPassage = true;
  for (std::string_view token; walker.next(token); firstPassage = false) {
    if (!firstPassage) {
      out.push_back(',');
    }
    const Passage passage = passageOf(token, scenes.size());
    switch (passage.kind) {
    case PassageKind::Exit:
      appendQuoted(out, kExitId);
      break;
    case PassageKind::Scene:
      appendQuoted(out, scenes[passage.index].id);
      break;
    case PassageKind::None:
    case PassageKind::Missing: // the nearest: no passage
      out.append("\"\"");
      break;
    }
  }
  out.push_back(']');
}

void appendChestTroops(std::string& out,
                       std::span<const std::string_view> troopIds,
                       std::string_view chestTroops) {
  out.push_back('[');
  TokenWalker walker(chestTroops);
  bool firstTroop = true;
  for (std::string_view token; walker.next(token); firstTroop = false) {
    if (!firstTroop) {
      out.push_back(',');
    }
    std::size_t index = 0;
    if (readIndex(token, troopIds.size(), index)) {
      out.push_back('"');
      out.append(troopIds[index]); // escaped as module_troops.py writes it
      out.push_back('"');
    } else {
      // No troop: the build reports the number it cannot find and writes 0.
      appendUnquoted(out, token);
    }
  }
  out.push_back(']');
}

void appendScene(std::string& out, const std::vector<SceneRecord>& scenes,
                 const SceneRecord& record,
                 std::span<const std::string_view> troopIds,
                 const FlagWriter& flags) {
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  flags.append(out, FlagGroup::SceneFlags, record.flags);
  out.push_back(',');
  appendQuoted(out, record.mesh);
  out.push_back(',');
  appendQuoted(out, record.body);
  out.append(",(");
  appendFloat(out, record.minX);
  out.push_back(',');
  appendFloat(out, record.minY);
  out.append("),(");
  appendFloat(out, record.maxX);
  out.push_back(',');
  appendFloat(out, record.maxY);
  out.append("),");
  appendFloat(out, record.waterLevel);
  out.push_back(',');
  appendQuoted(out, record.terrainCode);
  out.push_back(',');
  appendPassages(out, scenes, record.passages);
  out.push_back(',');
  appendChestTroops(out, troopIds, record.chestTroops);
  if (!record.outerTerrain.empty() && record.outerTerrain != kNoOuterTerrain) {
    out.push_back(',');
    appendQuoted(out, record.outerTerrain);
  }
  out.append("),\r\n");
}

} // namespace

LoadStatus loadScenesText(std::string_view text, Console& console,
                          std::vector<SceneRecord>& scenes) {
  printLoading(console, kScenesFile);
  ListCursor cursor(text);
  Warnings warnings(console, kScenesFile);
  const CountLine count = readListStart(cursor, Header::Present, warnings);
  std::vector<PassagesLine> passagesLines;
  std::string_view line;
  while (cursor.nextFilledLine(line, warnings)) {
    SceneRecord record;
    PassagesLine passages;
    const bool whole = readScene(cursor, line, warnings, record, passages);
    scenes.push_back(record);
    passagesLines.push_back(passages);
    if (!whole) {
      break;
    }
  }
  checkCount(count, scenes.size(), warnings);
  checkPassages(scenes, passagesLines, warnings);
  printDone(console);
  return LoadStatus::Loaded;
}

void checkChestTroops(const std::vector<SceneRecord>& scenes,
                      std::span<const std::string_view> troopIds,
                      Console& console) {
  Warnings warnings(console, kScenesFile);
  const auto first =
      firstIndices(troopIds, [](std::string_view id) { return id; });
  for (const SceneRecord& scene : scenes) {
    if (scene.chestTroopsWarned || scene.chestTroopsLine == 0) {
      continue;
    }
    TokenWalker walker(scene.chestTroops);
    for (std::string_view token; walker.next(token);) {
      std::size_t index = 0;
      if (!readIndex(token, troopIds.size(), index) ||
          first.at(troopIds[index]) != index) {
        warnings.at(scene.chestTroopsLine);
        break;
      }
    }
  }
}

bool writeScenes(OutputFolder& folder, const std::vector<SceneRecord>& scenes,
                 std::span<const std::string_view> troopIds,
                 const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kScenesFrame, console, scenes.size(),
                         [&](std::string& out, std::size_t i) {
                           appendScene(out, scenes, scenes[i], troopIds, flags);
                         });
}

} // namespace morvane
