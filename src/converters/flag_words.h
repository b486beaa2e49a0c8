// Flag words: the numeric flag fields and event codes of the module text
// files written as the OR-ed names that modders write, so that the module
// system rebuilds the same number, and the definitions of those names for the
// constants module; covered by tests/converters/flag_words_test.cpp.
#ifndef CONVERTERS_FLAG_WORDS_H_
#define CONVERTERS_FLAG_WORDS_H_

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The flag fields, one enumerator per group of flag_words.tsv in its order
/// (the table's ranges are checked against it). Each value is the field's
/// number as the file holds it, unless its line says otherwise.
enum class FlagGroup : std::uint8_t {
  TroopFlags,             // troops.txt, the troop's flags
  TroopSite,              // troops.txt, scene and entry point
  TroopInventoryModifier, // an inventory pair's modifier index (number >> 24)
  ItemFlags,              // item_kinds1.txt, the flags after the meshes
  ItemCapabilities,       // item_kinds1.txt, the capabilities
  ItemModifiers,          // item_kinds1.txt, the modifier bits
  ItemMeshBits,           // item_kinds1.txt, a mesh's second number
  SceneFlags,             // scenes.txt
  PartyFlags,             // parties.txt
  PartyTemplateFlags,     // party_templates.txt
  Personality,            // parties.txt and party_templates.txt
  PartyAiBehavior,        // parties.txt
  MemberFlags,            // a stack's flags, parties and party templates
  FactionFlags,           // factions.txt
  QuestFlags,             // quests.txt
  MenuFlags,              // menus.txt
  ScenePropFlags,         // scene_props.txt
  MissionTemplateFlags,   // mission_templates.txt, the header's flags
  MissionTemplateType,    // mission_templates.txt, the header's type
  EntrySpawnFlags,        // mission_templates.txt, an entry's spawn flags
  EntryAlterFlags,        // mission_templates.txt, an entry's alter flags
  EntryAiFlags,           // mission_templates.txt, an entry's AI flags
  SoundFlags,             // sounds.txt
  MusicFlags,             // music.txt, the flags (continue flags: below)
  SkillFlags,             // skills.txt
  MeshFlags,              // meshes.txt
  ParticleFlags,          // particle_systems.txt
  PresentationFlags,      // presentations.txt
  MapIconFlags,           // map_icons.txt
  SkinFlags,              // skins.txt
  PostfxFlags,            // postfx.txt
  ActionFlags,            // actions.txt, an action's flags
  ActionMasterFlags,      // actions.txt, an action's master flags
  SequenceFlags,          // actions.txt, a sequence's flags
  DialogSpeaker,          // conversation.txt, the speaker
};

inline constexpr std::size_t kFlagGroupCount =
    static_cast<std::size_t>(FlagGroup::DialogSpeaker) + 1;

/// What the choices between names of one value, and the names taken from
/// other lists, depend on. A list holds, by record index, the bare name that
/// the module system's ID files bind to that index (the whole name,
/// "icon_town"), or an empty view where the number must be written.
struct FlagContext {
  std::string_view itemId;   // item modifiers and mesh bits: blunt weapons
  std::string_view actionId; // action master and sequence flags, no prefix
  /// Troop skins: skin k's id in skins.txt ("man"), an empty view for none.
  std::span<const std::string_view> skinNames;
  std::span<const std::string_view> mapIcons;       // party (template) flags
  std::span<const std::string_view> troops;         // dialog speakers
  std::span<const std::string_view> partyTemplates; // dialog speakers
  std::span<const std::string_view> scenes;         // troop sites
};

/// Room for every name of the flag-word table; flag_words.cpp checks that
/// the table fits.
inline constexpr std::size_t kFlagDefinitionCapacity = 1024;
/// A troop's skin is a 4-bit field.
inline constexpr std::size_t kSkinCount = 16;

/// The names that a writer wrote and that the constants module must define:
/// every flag word and event code (function forms come from the headers,
/// names of records from the ID files). Each task collects its own; the
/// driver merges them.
struct UsedWords {
  /// One bit per name of the table, in the order of its definitions.
  std::array<std::uint64_t, kFlagDefinitionCapacity / 64> definitions{};
  /// The word written for troop skin k ("tf_elf"), empty where none was.
  std::array<std::string, kSkinCount> skinWords;

  bool operator==(const UsedWords&) const = default;
};

/// Appends `value` of `group` as its words joined by "|": fields, aliases,
/// bits, in the table's order, then any bits no name covers as one number
/// (hexadecimal, decimal below 10); a zero value as the group's zero word or
/// 0. Every word it writes goes into `used`; an index outside a list of
/// `context`, or an empty name there, leaves that field in the number.
void appendFlagWords(std::string& out, FlagGroup group, std::uint64_t value,
                     const FlagContext& context, UsedWords& used);

/// Reads a flag token, digits only, as an unsigned 64-bit value; false, and
/// `value` unchanged, for a sign, any other byte, no digits, or a number
/// above 2^64 - 1.
bool readFlagValue(std::string_view token, std::uint64_t& value);

/// Appends the flag token `token` of `group`: as appendFlagWords writes its
/// value when readFlagValue reads one, else as read (appendUnquoted), so a
/// negative token such as a mission template's type -1 stays.
void appendFlagToken(std::string& out, FlagGroup group, std::string_view token,
                     const FlagContext& context, UsedWords& used);

/// Appends a music track's continue flags, which the file keeps only as
/// `flagsAndContinue` (its second number): the bits that `flags` lacks, with
/// mtf_culture_all where every culture bit is set and one of them is new.
/// Bits of `flags` outside `flagsAndContinue` cannot come back; they are
/// left out.
void appendMusicContinueFlags(std::string& out, std::uint64_t flags,
                              std::uint64_t flagsAndContinue, UsedWords& used);

/// Where a trigger interval stands: only a rearm interval can be ti_once.
enum class IntervalKind : std::uint8_t { Check, Rearm };

/// Appends the event name ("ti_on_scene_prop_init") of an interval token
/// whose value equals an event code and returns true; false, with nothing
/// appended, for any other token (not a number, or a number no event has).
bool appendEventName(std::string& out, std::string_view token,
                     IntervalKind kind, UsedWords& used);

/// Appends an interval token as its event name, or as read (appendUnquoted).
void appendInterval(std::string& out, std::string_view token, IntervalKind kind,
                    UsedWords& used);

/// Adds every word of `from` to `into`; a skin word that `into` holds
/// already stays.
void mergeUsedWords(UsedWords& into, const UsedWords& from);

/// True when `used` holds no word.
bool hasUsedWords(const UsedWords& used);

/// Appends "name = value\r\n" for every word of `used`, sorted by name in
/// byte order; each value as the table gives it (a skin word's value is its
/// skin index).
void appendWordDefinitions(std::string& out, const UsedWords& used);

/// A name that the constants module defines, and its value as Python text.
struct Definition {
  std::string name;
  std::string value;

  bool operator==(const Definition&) const = default;
};

/// Appends a Definition for every word of `used`, as appendWordDefinitions
/// writes them.
void listWordDefinitions(const UsedWords& used, std::vector<Definition>& out);

/// The words that the writers of a run wrote, gathered from any thread;
/// and the other names they wrote that the constants module must define.
class WordSink {
public:
  WordSink() = default;
  WordSink(const WordSink&) = delete;
  WordSink& operator=(const WordSink&) = delete;

  /// Adds the words of `used`.
  void add(const UsedWords& used);

  /// Adds a name that is no word of the table, with its value.
  void addName(std::string_view name, std::string_view value);

  /// Every name added, each once, once the writers have ended.
  std::vector<Definition> definitions() const;

private:
  std::array<std::atomic<std::uint64_t>, kFlagDefinitionCapacity / 64>
      definitions_{};
  mutable std::mutex lock_; // guards the rest
  std::array<std::string, kSkinCount> skinWords_;
  std::vector<Definition> names_;
};

/// How a module file's writer writes its flag fields and event intervals:
/// in the names mode as words (into `sink`, whose words the constants module
/// defines), otherwise as read. Writers of files side by side share one; it
/// changes nothing but the sink.
struct FlagWriter {
  bool words = false;
  FlagContext context; // the lists of names, for every record alike
  WordSink* sink = nullptr;

  /// Appends the flag token `token` of `group` (appendFlagToken with the
  /// record's `itemId` and `actionId`), or, without words, as read.
  void append(std::string& out, FlagGroup group, std::string_view token,
              std::string_view itemId = {},
              std::string_view actionId = {}) const;

  /// Appends an interval token as its event name, or as read.
  void appendInterval(std::string& out, std::string_view token,
                      IntervalKind kind) const;

  /// Appends a music track's continue flags from its two flag tokens
  /// (appendMusicContinueFlags), or, without words, the bits of the second
  /// that the first lacks as a number; `written` is false when a token is
  /// no flag value, and nothing is appended then.
  void appendMusicContinue(std::string& out, std::string_view flags,
                           std::string_view flagsAndContinue,
                           bool& written) const;

  /// Notes a name that the writer wrote that is no word of the table (a
  /// damage type), for the constants module to define in the names mode.
  void noteName(std::string_view name, std::string_view value) const;
};

} // namespace morvane

#endif // CONVERTERS_FLAG_WORDS_H_
