// Skins: "skins.txt" to module_skins.py; covered by
// tests/converters/skins_test.cpp.
#ifndef CONVERTERS_SKINS_H_
#define CONVERTERS_SKINS_H_

#include "converters/flag_words.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <span>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kSkinsFile = "skins.txt";

/// The frame of module_skins.py.
extern const ModuleFrame kSkinsFrame;

/// One skin, every field a token as read (empty where the text ended
/// before it). Each list is the one view of its part of the stream, from
/// its count to its last element and the byte after that, walked again when
/// it is written. The fields are views into the file's text, which the run
/// keeps for as long as the records live.
struct SkinRecord {
  std::string_view name;
  std::string_view flags;
  std::string_view bodyMesh;
  std::string_view calfMesh;
  std::string_view handMesh;
  std::string_view headMesh;
  std::string_view faceKeys; // each `skinkey_<id> a b f1 f2 name`
  std::string_view hairMeshes;
  std::string_view beardMeshes;
  std::string_view hairTextures;
  std::string_view beardTextures;
  /// Each `texture color M C`, then M materials and C colors.
  std::string_view faceTextures;
  std::string_view voices; // each `type sound`
  std::string_view skeleton;
  std::string_view scale;
  std::string_view bloodParticles1; // particle system indices
  std::string_view bloodParticles2;
  /// Each `value index P`, then P pairs `value index`.
  std::string_view constraints;

  bool operator==(const SkinRecord&) const = default;
};

/// Loads the text of a skins file into `skins`: the header and count
/// lines, then the skins as one stream of tokens, each list as long as its
/// count says. Gets the malformed-line warning, at the line that holds it:
/// a field that is not of its number type; a face key whose id is not the
/// one that the build makes of its name; a blank line where the build
/// writes none; the first line of each skin after the sixteenth (the build
/// writes only the first fifteen of a longer list). A text that ends inside
/// a skin, or a count that cannot be read, ends the list there, warned.
/// Never ends the run.
[[nodiscard]] LoadStatus loadSkinsText(std::string_view text, Console& console,
                                       std::vector<SkinRecord>& skins);

/// Writes module_skins.py into `folder`, leaving out the trailing blood
/// particles and constraints that the module form's defaults give; each
/// blood particle index as its bare name from `particleSystemNames` where
/// it has one there (see names_mode.h), else as its number; each skin's
/// flags by `flags`. False when it failed.
bool writeSkins(OutputFolder& folder, const std::vector<SkinRecord>& skins,
                std::span<const std::string_view> particleSystemNames,
                const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_SKINS_H_
