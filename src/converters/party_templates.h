// Party templates: "party_templates.txt" to module_party_templates.py;
// covered by tests/converters/party_templates_test.cpp.
#ifndef CONVERTERS_PARTY_TEMPLATES_H_
#define CONVERTERS_PARTY_TEMPLATES_H_

#include "converters/flag_words.h"
#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <span>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kPartyTemplatesFile = "party_templates.txt";

/// The frame of module_party_templates.py.
extern const ModuleFrame kPartyTemplatesFrame;

/// One party template, as the party templates file holds it. Its fields are
/// views into that file's text, which the run keeps for as long as the
/// records live.
struct PartyTemplateRecord {
  std::string_view id; // token 0 less "pt_", whole when it lacks it
  std::string_view name;
  std::string_view flags; // the low byte is a map icon
  std::string_view menu;
  std::string_view faction;
  std::string_view personality;
  /// The line after the personality: six slots, each `-1` (empty) or
  /// `troop min max member_flags`.
  std::string_view slots;

  bool operator==(const PartyTemplateRecord&) const = default;
};

template <> struct RecordListOf<PartyTemplateRecord> {
  using Type = KeptRecords<PartyTemplateRecord>;
};

/// Loads the text of a party templates file into `templates`, one template
/// a line; a malformed line gets the malformed-line warning and its
/// template keeps its place, as does an id or name that the build would
/// change (capitals in the id, which it lowers; a tab in the name, which it
/// makes "_"). Never ends the run.
[[nodiscard]] LoadStatus
loadPartyTemplatesText(std::string_view text, Console& console,
                       KeptRecords<PartyTemplateRecord>& templates);

/// Writes module_party_templates.py into `folder`: each template's stacks
/// up to its last filled slot, an empty slot before it as `()`. Where the
/// spans have a bare name for a record's index (see names_mode.h), the
/// troop of each stack is written by `troopNames` and the faction by
/// `factionNames`, else as numbers; the flags (with their map icon), the
/// personality and each stack's member flags by `flags`. False when it
/// failed.
bool writePartyTemplates(OutputFolder& folder,
                         const KeptRecords<PartyTemplateRecord>& templates,
                         std::span<const std::string_view> troopNames,
                         std::span<const std::string_view> factionNames,
                         const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_PARTY_TEMPLATES_H_
