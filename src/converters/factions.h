// Factions: "factions.txt" to module_factions.py; covered by
// tests/converters/factions_test.cpp.
#ifndef CONVERTERS_FACTIONS_H_
#define CONVERTERS_FACTIONS_H_

#include "converters/flag_words.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kFactionsFile = "factions.txt";

/// The frame of module_factions.py.
extern const ModuleFrame kFactionsFrame;

/// One faction, as the factions file holds it. Its fields are views into
/// that file's text, which the run keeps for as long as the records live.
struct FactionRecord {
  std::string_view id; // token 0 less "fac_", whole when it lacks it
  std::string_view name;
  std::string_view flags;
  std::string_view color;
  /// The relations line: token j is the relation to faction j, the
  /// faction's own token its coherence.
  std::string_view relations;
  /// The rank names after the rank count, as the part of the text that
  /// holds them (from the end of the count to the end of the last name).
  std::string_view ranks;

  bool operator==(const FactionRecord&) const = default;
};

/// Loads the text of a factions file into `factions`, read as a stream of
/// tokens; a malformed line gets the malformed-line warning and its
/// faction keeps its place. Where nothing says where the next faction
/// begins (a faction line with more tokens, a relations line of another
/// count than the count line's, a rank count that cannot be read), the
/// reading stops there. Relation pairs that no module value gives back (the
/// two sides differ, or neither faction is the last with its id) are
/// warned at the later faction's relations line once all are read, as are
/// an id and a name or rank that the build would change (capitals in the
/// id; a tab, which it makes "_") at their lines. Never ends the run.
[[nodiscard]] LoadStatus loadFactionsText(std::string_view text,
                                          Console& console,
                                          std::vector<FactionRecord>& factions);

/// Writes module_factions.py into `folder`: each faction with its
/// coherence, its relations (each pair once, in the list of the faction
/// whose partner the build finds by its id), its ranks and its color, and
/// its flags by `flags`; false when it failed.
bool writeFactions(OutputFolder& folder,
                   const std::vector<FactionRecord>& factions,
                   const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_FACTIONS_H_
