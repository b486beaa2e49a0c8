// The tableau materials converter: a count line, then one line per tableau,
// its nine fields and its block.
#include "converters/tableau_materials.h"

#include "modfile/list_cursor.h"
#include "modfile/module_text.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>
#include <span>

namespace morvane {

// clang-format off
const ModuleFrame kTableauMaterialsFrame = {
    "module_tableau_materials.py", "module_tableau_materials.py",
    "from header_common import *\r\n"
    "from ID_animations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_tableau_materials import *\r\n"
    "from header_items import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "tableaus = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

// What the file's ids begin with; the module record's id is without it.
constexpr std::string_view kTableauPrefix = "tab_";

// The file has no header line, so a byte-order mark would stand before the
// count; it is no part of it.

// The fields after the id, in the line's order: flags, sample material,
// width, height, min x, min y, max x and max y; the block's count follows
// them.
constexpr std::array kTextFields = {
    &TableauMaterialRecord::flags, &TableauMaterialRecord::sampleMaterial,
    &TableauMaterialRecord::width, &TableauMaterialRecord::height,
    &TableauMaterialRecord::minX,  &TableauMaterialRecord::minY,
    &TableauMaterialRecord::maxX,  &TableauMaterialRecord::maxY};

// The fields that the module record holds as numbers, after the sample
// material.
constexpr std::array kNumberFields = {
    &TableauMaterialRecord::width, &TableauMaterialRecord::height,
    &TableauMaterialRecord::minX,  &TableauMaterialRecord::minY,
    &TableauMaterialRecord::maxX,  &TableauMaterialRecord::maxY};

// Fills an empty `record` from one cleaned tableau line; false when the
// line lacks a field or the block's count, or the block is malformed or
// does not end the line (tokens after it would be lost), the record then
// keeping what could be read.
bool readTableau(std::string_view line, TableauMaterialRecord& record) {
  TokenWalker tokens(line);
  std::string_view token;
  (void)tokens.next(token); // a cleaned line holds one
  record.id = withoutFilePrefix(token, kTableauPrefix);
  for (const auto field : kTextFields) {
    if (tokens.next(token)) {
      record.*field = token;
    }
  }
  if (tokens.atEnd()) {
    return false;
  }
  const std::size_t before = tokens.taken();
  const BlockRead read = readBlock(tokens, record.block);
  return read.wellFormed && tokens.atEnd() &&
         read.taken == tokens.taken() - before;
}

void appendTableau(std::string& out, const TableauMaterialRecord& record) {
  out.append("(\"").append(record.id).append("\",");
  appendUnquoted(out, record.flags);
  out.append(",\"").append(record.sampleMaterial).push_back('"');
  for (const auto field : kNumberFields) {
    out.push_back(',');
    appendUnquoted(out, record.*field);
  }
  out.push_back(',');
  appendBlock(out, record.block);
  out.append("),\r\n");
}

} // namespace

LoadStatus
loadTableauMaterialsText(std::string_view text, Console& console,
                         std::vector<TableauMaterialRecord>& tableaus) {
  printLoading(console, kTableauMaterialsFile);
  CleanedLineCursor lines(text);
  Warnings warnings(console, kTableauMaterialsFile);
  std::string_view countLine;
  if (!lines.nextRawLine(countLine)) {
    warnings.at(1);
    printDone(console);
    return LoadStatus::Loaded;
  }
  // One tableau a line; a blank line between them is warned about.
  std::string_view line;
  while (lines.nextLine(line, warnings)) {
    TableauMaterialRecord record;
    if (!readTableau(line, record)) {
      warnings.at(lines.lineNumber());
    }
    tableaus.push_back(std::move(record));
  }
  checkRecordCount(console, kTableauMaterialsFile, countLine, 1,
                   tableaus.size());
  printDone(console);
  return LoadStatus::Loaded;
}

void decodeTableauMaterials(std::span<TableauMaterialRecord> tableaus,
                            Decoder& decoder) {
  for (TableauMaterialRecord& record : tableaus) {
    decoder.decodeBlock(record.block);
  }
}

bool writeTableauMaterials(OutputFolder& folder,
                           const std::vector<TableauMaterialRecord>& tableaus,
                           Console& console) {
  return writeModuleFile(folder, kTableauMaterialsFrame, console,
                         tableaus.size(), [&](std::string& out, std::size_t i) {
                           const TableauMaterialRecord& record = tableaus[i];
                           appendTableau(out, record);
                         });
}

} // namespace morvane
