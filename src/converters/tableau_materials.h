// Tableau materials: "tableau_materials.txt" to
// module_tableau_materials.py; covered by
// tests/converters/tableau_materials_test.cpp.
#ifndef CONVERTERS_TABLEAU_MATERIALS_H_
#define CONVERTERS_TABLEAU_MATERIALS_H_

#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "operations/operation_block.h"
#include "platform/console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kTableauMaterialsFile =
    "tableau_materials.txt";

/// The frame of module_tableau_materials.py.
extern const ModuleFrame kTableauMaterialsFrame;

/// One tableau: its line's nine fields, cleaned, and its block. The numbers
/// are kept as read and written through the rule for unquoted tokens.
struct TableauMaterialRecord {
  std::string id; // token 0 less its "tab_" prefix; whole when it lacks one
  std::string flags;
  std::string sampleMaterial;
  std::string width;
  std::string height;
  std::string minX;
  std::string minY;
  std::string maxX;
  std::string maxY;
  OperationBlock block;

  bool operator==(const TableauMaterialRecord&) const = default;
};

/// Loads the text of a tableau materials file into `tableaus`: the count
/// line, then one line per tableau. A line that lacks a field, whose block
/// is malformed or does not end the line gets the malformed-line warning
/// and keeps its place; the count line is checked against the tableaus
/// found, which are kept. Never ends the run.
[[nodiscard]] LoadStatus
loadTableauMaterialsText(std::string_view text, Console& console,
                         std::vector<TableauMaterialRecord>& tableaus);

/// Decodes every tableau's block.
void decodeTableauMaterials(std::span<TableauMaterialRecord> tableaus,
                            Decoder& decoder);

/// Writes module_tableau_materials.py into `folder`; false when it failed.
bool writeTableauMaterials(OutputFolder& folder,
                           const std::vector<TableauMaterialRecord>& tableaus,
                           Console& console);

} // namespace morvane

#endif // CONVERTERS_TABLEAU_MATERIALS_H_
