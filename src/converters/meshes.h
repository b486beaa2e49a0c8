// Meshes: "meshes.txt" to module_meshes.py; covered by
// tests/converters/meshes_test.cpp.
#ifndef CONVERTERS_MESHES_H_
#define CONVERTERS_MESHES_H_

#include "converters/flag_words.h"
#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kMeshesFile = "meshes.txt";

/// The frame of module_meshes.py.
extern const ModuleFrame kMeshesFrame;

/// The floats of a mesh: position, rotation and scale, each x, y, z.
inline constexpr std::size_t kMeshFloatCount = 9;

/// One mesh, every field as read. The fields are views into the meshes
/// file's text, which the run keeps as long as the records; the run's list
/// keeps only where each mesh's line begins (KeptRecords).
struct MeshRecord {
  std::string_view id; // token 0 less "mesh_"; whole when it lacks it
  std::string_view flags;
  std::string_view resource;
  /// x, y, z, rotation x, y, z, scale x, y, z.
  std::array<std::string_view, kMeshFloatCount> floats;

  bool operator==(const MeshRecord&) const = default;
};

template <> struct RecordListOf<MeshRecord> {
  using Type = KeptRecords<MeshRecord>;
};

/// Loads the text of a meshes file into `meshes`: the count line, then one
/// line of twelve fields per mesh. A line of other than twelve tokens, an
/// id without its prefix, flags that are no integer or a float field that
/// is no plain number gets the malformed-line warning and keeps its place;
/// the count line is checked against the meshes found, which are kept.
/// Never ends the run.
[[nodiscard]] LoadStatus loadMeshesText(std::string_view text, Console& console,
                                        KeptRecords<MeshRecord>& meshes);

/// Writes module_meshes.py into `folder`, each mesh's flags by `flags`;
/// false when it failed.
bool writeMeshes(OutputFolder& folder, const KeptRecords<MeshRecord>& meshes,
                 const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_MESHES_H_
