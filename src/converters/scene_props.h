// Scene props: "scene_props.txt" to module_scene_props.py; covered by
// tests/converters/scene_props_test.cpp.
#ifndef CONVERTERS_SCENE_PROPS_H_
#define CONVERTERS_SCENE_PROPS_H_

#include "converters/simple_triggers.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "platform/console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kScenePropsFile = "scene_props.txt";

/// The frame of module_scene_props.py.
extern const ModuleFrame kScenePropsFrame;

/// A scene prop. Its hit points are no field: the module system derives
/// them from the flags, (flags >> 20) & 0xFF.
struct ScenePropRecord {
  std::string id; // token 0, cleaned, less "spr_"
  std::string flags;
  std::string mesh;    // a resource name, "0" for none
  std::string physics; // a resource name, "0" for none
  std::vector<SimpleTriggerRecord> triggers;

  bool operator==(const ScenePropRecord&) const = default;
};

/// Loads the text of a scene props file into `sceneProps`; the file's
/// header lines may be missing, as its records may. A record whose hit
/// points are not those that its flags give gets the malformed-line
/// warning and keeps its flags.
[[nodiscard]] LoadStatus
loadScenePropsText(std::string_view text, Console& console,
                   std::vector<ScenePropRecord>& sceneProps);

/// Decodes the blocks of every scene prop's triggers.
void decodeSceneProps(std::span<ScenePropRecord> sceneProps, Decoder& decoder);

/// Writes module_scene_props.py into `folder`; false when it failed.
bool writeSceneProps(OutputFolder& folder,
                     const std::vector<ScenePropRecord>& sceneProps,
                     const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_SCENE_PROPS_H_
