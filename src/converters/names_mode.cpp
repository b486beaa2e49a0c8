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
#include <cstdint>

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

char lowerByte(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a')
                                    : byte;
}

// The distinct values of a list, each kept once as a view: found by a hash
// over open slots that hold their numbers, so that a value costs its view
// and a few bytes, and a list of one value repeated costs one.
class DistinctValues {
public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  explicit DistinctValues(bool ignoreCase) : ignoreCase_(ignoreCase) {}

  // The number of `value` among the distinct values, in the order of their
  // first adding; `added` tells whether it was new. `value` must outlive
  // this.
  std::size_t add(std::string_view value, bool& added) {
    if (2 * (values_.size() + 1) > slots_.size()) {
      grow();
    }
    std::size_t slot = slotOf(value);
    added = slots_[slot] == 0;
    if (added) {
      values_.push_back(value);
      slots_[slot] = static_cast<std::uint32_t>(values_.size());
    }
    return slots_[slot] - std::size_t{1};
  }

  // The number of `value`, or kNone when it was never added.
  std::size_t find(std::string_view value) const {
    if (slots_.empty()) {
      return kNone;
    }
    const std::uint32_t number = slots_[slotOf(value)];
    return number == 0 ? kNone : number - std::size_t{1};
  }

private:
  std::size_t hashOf(std::string_view value) const {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char byte : value) {
      hash ^= static_cast<unsigned char>(ignoreCase_ ? lowerByte(byte) : byte);
      hash *= 0x100000001b3;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }

  bool equal(std::string_view left, std::string_view right) const {
    if (left.size() != right.size()) {
      return false;
    }
    if (!ignoreCase_) {
      return left == right;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
      if (lowerByte(left[i]) != lowerByte(right[i])) {
        return false;
      }
    }
    return true;
  }

  // The slot that holds `value`, or the empty one where it would go.
  std::size_t slotOf(std::string_view value) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(value) & mask;
    while (slots_[slot] != 0 && !equal(values_[slots_[slot] - 1], value)) {
      slot = (slot + 1) & mask;
    }
    return slot;
  }

  void grow() {
    std::vector<std::uint32_t> old(std::max<std::size_t>(16, 2 * slots_.size()),
                                   0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t number = 0; number < values_.size(); ++number) {
      std::size_t slot = hashOf(values_[number]) & mask;
      while (slots_[slot] != 0) {
        slot = (slot + 1) & mask;
      }
      slots_[slot] = static_cast<std::uint32_t>(number + 1);
    }
  }

  bool ignoreCase_;
  std::vector<std::string_view> values_;
  std::vector<std::uint32_t> slots_; // a value's number plus one; 0: empty
};

// Gives the next record `name` escaped as its operand name.
void addEscaped(NameTable& names, std::string_view name) {
  names.addAppended([&](std::string& text) { appendEscaped(text, name); });
}

// Gives the record at `index` the bare name `name`, a view that lasts.
void setBareName(std::vector<std::string_view>& bareNames, std::size_t index,
                 std::string_view name) {
  if (bareNames.size() <= index) {
    bareNames.resize(index + 1);
  }
  bareNames[index] = name;
}

// Globals: the whole entry, case kept; an entry that begins with "$" is one
// that a build appends itself, so its operands stay numbered.
void nameVariables(const IdWalk& ids, IdentifierList& list) {
  DistinctValues seen(false);
  ids([&](std::string_view id) {
    bool first = false;
    (void)seen.add(id, first);
    if (!first || id.empty() || id.front() == '$') {
      list.operandNames.addNone();
    } else {
      addEscaped(list.operandNames, id);
    }
  });
}

// Quick strings: "@" and the text, each "_" written as a blank; the build
// turns blanks back into "_". A text holding a tab would come back with a
// "_" in its place, so it stays numbered.
void nameQuickStrings(const IdWalk& ids, IdentifierList& list) {
  DistinctValues seen(false);
  std::string blanks;
  ids([&](std::string_view text) {
    bool first = false;
    (void)seen.add(text, first);
    if (!first || text.empty() || text.find('\t') != std::string_view::npos) {
      list.operandNames.addNone();
      return;
    }
    blanks.assign(text);
    std::replace(blanks.begin(), blanks.end(), '_', ' ');
    addEscaped(list.operandNames, blanks);
  });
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

void nameKindRecords(OperandTag tag, const ModuleIds& ids,
                     IdentifierList& list) {
  const TagNaming& naming = tagNaming(tag);
  list.present = true;
  list.operandNames = NameTable();
  list.bareNames.clear();
  list.bareText.clear();
  // The first record of each id ignoring case, and how many share it.
  DistinctValues distinct(true);
  std::vector<std::size_t> firstOf;
  std::vector<unsigned char> sharing; // 1, or 2 for more than one
  for (std::size_t i = 0; i < ids.count; ++i) {
    bool added = false;
    const std::size_t number = distinct.add(ids.at(i), added);
    if (added) {
      firstOf.push_back(i);
      sharing.push_back(1);
    } else {
      sharing[number] = 2;
    }
  }
  const auto isBare = [&](std::string_view id) {
    return !naming.barePrefix.empty() && isPlainLowerCase(id) &&
           sharing[distinct.find(id)] == 1;
  };
  std::size_t bareBytes = 0;
  for (std::size_t i = 0; i < ids.count; ++i) {
    const std::string_view id = ids.at(i);
    if (id.empty() || firstOf[distinct.find(id)] != i) {
      list.operandNames.addNone();
    } else if (ids.escaped) {
      list.operandNames.add(id);
    } else {
      addEscaped(list.operandNames, id);
    }
    if (isBare(id)) {
      bareBytes += naming.barePrefix.size() + id.size();
    }
  }
  // Reserved whole, so that the views below stay valid.
  list.bareText.reserve(bareBytes);
  for (std::size_t i = 0; i < ids.count; ++i) {
    const std::string_view id = ids.at(i);
    if (!isBare(id)) {
      continue;
    }
    const std::size_t start = list.bareText.size();
    list.bareText.append(naming.barePrefix).append(id);
    setBareName(list.bareNames, i,
                std::string_view(list.bareText).substr(start));
  }
}

void nameRecords(const ListFile& file, const IdWalk& ids,
                 IdentifierList& list) {
  list.operandNames = NameTable();
  list.bareNames.clear();
  if (file.tag == OperandTag::QuickString) {
    nameQuickStrings(ids, list);
  } else {
    nameVariables(ids, list);
  }
}

void loadIdentifierList(const InputFiles& inputs, const ListFile& file,
                        Console& console, bool quiet, IdentifierList& list) {
  if (!inputs.read(file.fileName, list.text)) {
    return; // a missing list leaves its operands numbered
  }
  list.present = true;
  // The file is read once with its warnings; a naming that walks it again
  // reads it without.
  bool warned = quiet;
  nameRecords(
      file,
      [&](const IdSink& each) {
        Console unheard;
        file.read(list.text, warned ? unheard : console, each);
        warned = true;
      },
      list);
}

std::vector<std::string_view> quotedNames(const IdentifierList& list,
                                          std::string& text) {
  const NameTable& names = list.operandNames;
  std::size_t bytes = 0;
  std::string_view name;
  for (std::size_t i = 0; i < names.size(); ++i) {
    bytes += names.find(i, name) ? name.size() + 2 : 0;
  }
  // Reserved whole, so that the views stay valid.
  text.clear();
  text.reserve(bytes);
  std::vector<std::string_view> quoted(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names.find(i, name)) {
      const std::size_t start = text.size();
      text.append(1, '"').append(name).append(1, '"');
      quoted[i] = std::string_view(text).substr(start);
    }
  }
  return quoted;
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
    named.names = NameTable();
    named.shared = &list.operandNames;
    named.numbered.clear();
  }
}

void markLaterMatches(NameList& list) {
  const NameTable& names = list.table();
  DistinctValues seen(true);
  list.numbered.assign(names.size(), false);
  for (std::size_t i = 0; i < names.size(); ++i) {
    bool first = false;
    (void)seen.add(names[i], first);
    list.numbered[i] = !first;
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
