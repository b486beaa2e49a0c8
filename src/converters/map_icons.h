// Map icons: "map_icons.txt" to module_map_icons.py; covered by
// tests/converters/map_icons_test.cpp.
#ifndef CONVERTERS_MAP_ICONS_H_
#define CONVERTERS_MAP_ICONS_H_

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
inline constexpr std::string_view kMapIconsFile = "map_icons.txt";

/// The frame of module_map_icons.py.
extern const ModuleFrame kMapIconsFrame;

/// A map icon, every field as read; its id has no file prefix.
struct MapIconRecord {
  std::string id;
  std::string flags;
  std::string mesh;
  std::string scale;
  std::string sound; // an index into sounds.txt's sounds, 0 for none
  std::string offsetX;
  std::string offsetY;
  std::string offsetZ;
  std::vector<SimpleTriggerRecord> triggers;

  bool operator==(const MapIconRecord&) const = default;
};

/// Loads the text of a map icons file into `mapIcons`; the file's header
/// lines may be missing, as its records may.
[[nodiscard]] LoadStatus loadMapIconsText(std::string_view text,
                                          Console& console,
                                          std::vector<MapIconRecord>& mapIcons);

/// Decodes the blocks of every map icon's triggers.
void decodeMapIcons(std::span<MapIconRecord> mapIcons, Decoder& decoder);

/// Writes module_map_icons.py into `folder`, an icon whose offsets are the
/// integers 0 0 0 in the short form (its triggers a sixth element where it
/// has any), every other one in the long form with its offsets and
/// triggers, each sound but 0 (none) as its bare
/// name from `soundNames` where there is one (see names_mode.h), else as
/// its number; false when it failed.
bool writeMapIcons(OutputFolder& folder,
                   const std::vector<MapIconRecord>& mapIcons,
                   std::span<const std::string_view> soundNames,
                   const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_MAP_ICONS_H_
