// Which names a module build turns back into the same index. The build
// finds an object by the first record whose id, as its module file writes
// it, equals the name ignoring ASCII case; a global variable by the first
// equal entry, case kept; a quick string by the first entry of the same
// text. A bare name comes from an ID file, which build generations write
// differently (every record in order, or lower-cased keeping the first):
// only a plain lower-case id that no other record shares binds alike.
#include "converters/names_mode.h"

#include "converters/identifier_lists.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"
#include "platform/files.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace morvane {

namespace {

// clang-format off
constexpr std::array<TagNaming, kTagCount> makeTagNamings() {
  std::array<TagNaming, kTagCount> namings{};
  const auto set = [&](OperandTag tag, TagNaming naming) {
    namings[static_cast<std::size_t>(tag)] = naming;
  };
  set(OperandTag::String, {"str_", "str_", "ID_strings"});
  set(OperandTag::Item, {"itm_", "itm_", "ID_items"});
  set(OperandTag::Troop, {"trp_", "trp_", "ID_troops"});
  set(OperandTag::Faction, {"fac_", "fac_", "ID_factions"});
  set(OperandTag::Quest, {"qst_", "qst_", "ID_quests"});
  set(OperandTag::PartyTemplate, {"pt_", "pt_", "ID_party_templates"});
  set(OperandTag::Party, {"p_", "p_", "ID_parties"});
  set(OperandTag::Scene, {"scn_", "scn_", "ID_scenes"});
  set(OperandTag::MissionTemplate, {"", "mst_", "ID_mission_templates"});
  set(OperandTag::GameMenu, {"menu_", "menu_", "ID_menus"});
  set(OperandTag::Script, {"", "script_", "ID_scripts"});
  set(OperandTag::ParticleSystem, {"psys_", "psys_", "ID_particle_systems"});
  set(OperandTag::SceneProp, {"spr_", "spr_", "ID_scene_props"});
  set(OperandTag::Sound, {"snd_", "snd_", "ID_sounds"});
  set(OperandTag::MapIcon, {"", "icon_", "ID_map_icons"});
  set(OperandTag::Skill, {"skl_", "skl_", "ID_skills"});
  set(OperandTag::Mesh, {"mesh_", "mesh_", "ID_meshes"});
  set(OperandTag::Presentation, {"prsnt_", "prsnt_", "ID_presentations"});
  set(OperandTag::Music, {"", "track_", "ID_music"});
  set(OperandTag::Tableau, {"tab_", "tableau_", "ID_tableau_materials"});
  set(OperandTag::Action, {"", "anim_", "ID_animations"});
  return namings;
}
// clang-format on

} // namespace

constexpr std::array<TagNaming, kTagCount> kTagNamings = makeTagNamings();

namespace {

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& byte : lower) {
    if (byte >= 'A' && byte <= 'Z') {
      byte = static_cast<char>(byte - 'A' + 'a');
    }
  }
  return lower;
}

// Globals: the whole entry, case kept; an entry that begins with "$" is one
// that a build appends itself, so its operands stay numbered.
void nameVariables(IdentifierList& list) {
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < list.ids.size(); ++i) {
    const std::string_view id = list.ids[i];
    const bool first = seen.insert(id).second;
    if (id.empty() || id.front() == '$') {
      continue;
    }
    appendEscaped(list.operandNames[i], id);
    list.numbered[i] = !first;
  }
}

// Quick strings: "@" and the text, each "_" written as a blank; the build
// turns blanks back into "_". A text holding a tab would come back with a
// "_" in its place, so it stays numbered.
void nameQuickStrings(IdentifierList& list) {
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < list.ids.size(); ++i) {
    const std::string_view text = list.ids[i];
    const bool first = seen.insert(text).second;
    if (text.empty() || text.find('\t') != std::string_view::npos) {
      continue;
    }
    std::string blanks(text);
    std::replace(blanks.begin(), blanks.end(), '_', ' ');
    appendEscaped(list.operandNames[i], blanks);
    list.numbered[i] = !first;
  }
}

// Whether an id is plain lower case: [a-z0-9_], at least one byte.
bool isPlainLowerCase(std::string_view id) {
  if (id.empty()) {
    return false;
  }
  for (const char byte : id) {
    if (!((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
          byte == '_')) {
      return false;
    }
  }
  return true;
}

} // namespace

void nameKindRecords(OperandTag tag, IdentifierList& list) {
  const TagNaming& naming = tagNaming(tag);
  const std::size_t count = list.ids.size();
  list.present = true;
  list.operandNames.assign(count, std::string());
  list.numbered.assign(count, true);
  list.quotedNames.assign(count, std::string_view());
  list.bareNames.assign(count, std::string_view());
  list.bareText.clear();
  std::unordered_map<std::string, std::size_t> sharing; // by lower-case id
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view id = list.ids[i];
    if (list.escapedIds) {
      list.operandNames[i] = id;
    } else {
      appendEscaped(list.operandNames[i], id);
    }
    const std::size_t before = sharing[lowerCase(id)]++;
    list.numbered[i] = id.empty() || before > 0;
  }
  std::size_t bareBytes = 0;
  std::size_t quotedBytes = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (isPlainLowerCase(list.ids[i])) {
      bareBytes += naming.barePrefix.size() + list.ids[i].size();
    }
    quotedBytes += list.operandNames[i].size() + 2;
  }
  // Reserved whole, so that the views below stay valid.
  list.bareText.reserve(bareBytes);
  list.quotedText.clear();
  list.quotedText.reserve(quotedBytes);
  for (std::size_t i = 0; i < count; ++i) {
    if (!list.numbered[i]) {
      const std::size_t start = list.quotedText.size();
      list.quotedText.append(1, '"')
          .append(list.operandNames[i])
          .append(1, '"');
      list.quotedNames[i] = std::string_view(list.quotedText).substr(start);
    }
    const std::string_view id = list.ids[i];
    if (naming.barePrefix.empty() || !isPlainLowerCase(id) ||
        sharing[std::string(id)] != 1) {
      continue;
    }
    const std::size_t start = list.bareText.size();
    list.bareText.append(naming.barePrefix).append(id);
    list.bareNames[i] = std::string_view(list.bareText).substr(start);
  }
}

void nameRecords(const ListFile& file, IdentifierList& list) {
  const std::size_t count = list.ids.size();
  list.operandNames.assign(count, std::string());
  list.numbered.assign(count, true);
  list.bareNames.assign(count, std::string_view());
  if (file.tag == OperandTag::QuickString) {
    nameQuickStrings(list);
  } else {
    nameVariables(list);
  }
}

void loadIdentifierList(const InputFiles& inputs, const ListFile& file,
                        Console& console, bool quiet, IdentifierList& list) {
  if (!inputs.read(file.fileName, list.text)) {
    return; // a missing list leaves its operands numbered
  }
  list.present = true;
  Console unheard;
  file.read(list.text, quiet ? unheard : console, list.ids);
  nameRecords(file, list);
}

bool writeVariablesCopy(OutputFolder& folder, const IdentifierLists& lists,
                        Console& console) {
  constexpr std::string_view kVariablesFile = "variables.txt";
  const IdentifierList& variables = listOf(lists, OperandTag::Variable);
  if (!variables.present) {
    return true;
  }
  if (!replaceFile(folder.path / kVariablesFile, variables.text)) {
    printWriteFailed(console, folder.shown(kVariablesFile));
    return false;
  }
  return true;
}

std::vector<std::string_view> idFilesImported(std::string_view imports) {
  constexpr std::string_view kFrom = "from ";
  constexpr std::string_view kImportAll = " import *";
  std::vector<std::string_view> files;
  std::size_t start = 0;
  while (start < imports.size()) {
    const std::size_t end = std::min(imports.find('\n', start), imports.size());
    std::string_view line = imports.substr(start, end - start);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (line.starts_with(kFrom) && line.ends_with(kImportAll)) {
      const std::string_view module = line.substr(
          kFrom.size(), line.size() - kFrom.size() - kImportAll.size());
      if (module.starts_with("ID_")) {
        files.push_back(module);
      }
    }
    start = end + 1;
  }
  return files;
}

OperandTag tagOfIdFile(std::string_view idFile) {
  for (std::size_t tag = 0; tag < kTagNamings.size(); ++tag) {
    if (!kTagNamings[tag].idFile.empty() && kTagNamings[tag].idFile == idFile) {
      return static_cast<OperandTag>(tag);
    }
  }
  return OperandTag::Plain;
}

bool writeIdFile(OutputFolder& folder, std::string_view idFile,
                 const IdentifierList& list, Console& console) {
  std::string text;
  for (std::size_t i = 0; i < list.bareNames.size(); ++i) {
    if (!list.bareNames[i].empty()) {
      text.append(list.bareNames[i]).append(" = ");
      appendUnsigned(text, i);
      text.append("\r\n");
    }
  }
  const std::string fileName = std::string(idFile).append(".py");
  if (!replaceFile(folder.path / fileName, text)) {
    printWriteFailed(console, folder.shown(fileName));
    return false;
  }
  return true;
}

void addIdentifierNames(const IdentifierLists& lists, NameLists& names) {
  for (std::size_t tag = 0; tag < lists.size(); ++tag) {
    const IdentifierList& list = lists[tag];
    if (!list.present) {
      continue;
    }
    NameList& named = names[tag];
    named.bareNames = list.bareNames;
    if (named.filled) {
      continue; // named by the records that every run reads
    }
    named.filled = true;
    named.names.assign(list.operandNames.begin(), list.operandNames.end());
    named.numbered = list.numbered;
  }
}

void markLaterMatches(NameList& list) {
  std::unordered_set<std::string> seen;
  list.numbered.assign(list.names.size(), false);
  for (std::size_t i = 0; i < list.names.size(); ++i) {
    list.numbered[i] = !seen.insert(lowerCase(list.names[i])).second;
  }
}

std::string_view bareNameFor(std::span<const std::string_view> bareNames,
                             std::string_view token) {
  if (token.empty() || token.size() > 9 ||
      token.find_first_not_of("0123456789") != std::string_view::npos) {
    return {};
  }
  std::size_t index = 0;
  for (const char digit : token) {
    index = index * 10 + static_cast<std::size_t>(digit - '0');
  }
  return index < bareNames.size() ? bareNames[index] : std::string_view();
}

void appendBareNameOrToken(std::string& out,
                           std::span<const std::string_view> bareNames,
                           std::string_view token) {
  const std::string_view name = bareNameFor(bareNames, token);
  if (name.empty()) {
    appendUnquoted(out, token);
  } else {
    out.append(name);
  }
}

} // namespace morvane
