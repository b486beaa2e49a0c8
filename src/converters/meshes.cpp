// The meshes converter: a count line, then per mesh one line
// `mesh_<id> <flags> <resource>` and nine floats.
#include "converters/meshes.h"

#include "converters/line_fields.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <algorithm>

namespace morvane {

// clang-format off
const ModuleFrame kMeshesFrame = {
    "module_meshes.py", "module_meshes.py",
    "from header_common import *\r\n"
    "from header_meshes import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "meshes = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "mesh_";

// The id, flags and resource before the floats.
constexpr std::size_t kLeadingFields = 3;

// The cursor stays unnamed because a mesh is complete on its one line. The function is a template
// argument of keepLineRecords, so it can capture nothing and gets `warnings` passed in.
void readMesh(ListCursor&, std::string_view line, std::size_t lineNumber,
              Warnings& warnings, MeshRecord& record) {
  // 3 + 9 = 12 slots: tokens 0 to 2 lead, and token 3 becomes floats[0], token 11 floats[8].
  std::array<std::string_view, kLeadingFields + kMeshFloatCount> fields;
  bool wellFormed = readFields(line, fields);
  // idWithout also takes `wellFormed`, so a missing prefix counts in the test below; keep this
  // call before it.
  record.id = idWithout(fields[0], kIdPrefix, wellFormed);
  record.flags = fields[1];
  record.resource = fields[2];
  std::copy_n(fields.begin() + kLeadingFields, kMeshFloatCount,
              record.floats.begin());
  // One combined test, so a line with several faults warns once. The record is already filled by
  // then, which keeps later meshes at their indices.
  if (!wellFormed || !allIntegers({record.flags}) ||
      !allPlainNumbers(record.floats)) {
    warnings.at(lineNumber);
  }
}

void appendMesh(std::string& out, const MeshRecord& record,
                const FlagWriter& flags) {
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  flags.append(out, FlagGroup::MeshFlags, record.flags);
  out.push_back(',');
  appendQuoted(out, record.resource);
  out.push_back(',');
  appendFloats(out, record.floats);
  // The trailing comma is valid Python even after the last mesh, so no record needs special
  // treatment before the frame's closing bracket.
  out.append("),\r\n");
}

} // namespace

LoadStatus loadMeshesText(std::string_view text, Console& console,
                          KeptRecords<MeshRecord>& meshes) {
  printLoading(console, kMeshesFile);
  Warnings warnings(console, kMeshesFile);
  // Header::Absent because the count line comes first in this file.
  keepLineRecords<MeshRecord, readMesh>(text, Header::Absent, warnings, meshes);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeMeshes(OutputFolder& folder, const KeptRecords<MeshRecord>& meshes,
                 const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kMeshesFrame, console, meshes.size(),
                         [&](std::string& out, std::size_t i) {
                           appendMesh(out, meshes[i], flags);
                         });
}

} // namespace morvane
