// The post effects converter: the header and count lines, then per effect
// one line `pfx_<id> <flags> <tonemap operator>` and three groups of four
// floats.
#include "converters/postfx.h"

#include "converters/line_fields.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <algorithm>

namespace morvane {

// clang-format off
const ModuleFrame kPostfxFrame = {
    "module_postfx.py", "module_postfx.py",
    "from header_common import *\r\n"
    "from header_postfx import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "postfx_params = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "pfx_";

// The id, flags and tonemap operator before the groups.
constexpr std::size_t kLeadingFields = 3;

// The groups in the line's order.
constexpr std::array kGroups = {&PostfxRecord::parameters1,
                                &PostfxRecord::parameters2,
                                &PostfxRecord::parameters3};

// Passed to keepLineRecords as a template argument, so the parameter list has to keep this shape.
// The cursor goes unused because an effect ends with its own line.
void readEffect(ListCursor&, std::string_view line, std::size_t lineNumber,
                Warnings& warnings, PostfxRecord& record) {
  // Three leading fields and three groups of four make 15 entries.
  std::array<std::string_view, kLeadingFields + 3 * kPostfxGroupSize> fields;
  bool wellFormed = readFields(line, fields);
  record.id = idWithout(fields[0], kIdPrefix, wellFormed);
  record.flags = fields[1];
  record.tonemapOperator = fields[2];
  // Each later check is joined to the earlier result, so one failure sticks and a line with
  // several bad fields still gets a single warning.
  wellFormed =
      wellFormed && allIntegers({record.flags, record.tonemapOperator});
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    auto& group = record.*kGroups[g];
    // The copy comes before the check and does not depend on it, so a malformed effect still
    // receives its groups. For g = 1 it starts at 3 + 1 * 4 = 7 and moves fields 7 to 10 into
    // parameters2.
    std::copy_n(fields.begin() + kLeadingFields + g * kPostfxGroupSize,
                kPostfxGroupSize, group.begin());
    wellFormed = wellFormed && allPlainNumbers(group);
  }
  if (!wellFormed) {
    warnings.at(lineNumber);
  }
}

// Builds one list entry: the quoted id, the flags, the operator, then a parenthesised tuple for
// each group. The frame supplies only the list's opening and closing lines, so the entry brings
// its own trailing comma and line end.
void appendEffect(std::string& out, const PostfxRecord& record,
                  const FlagWriter& flags) {
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  flags.append(out, FlagGroup::PostfxFlags, record.flags);
  out.push_back(',');
  appendUnquoted(out, record.tonemapOperator);
  // Walks the same table as the reader, so the groups are written in the order they were read.
  for (const auto group : kGroups) {
    out.append(",(");
    appendFloats(out, record.*group);
    out.push_back(')');
  }
  out.append("),\r\n");
}

} // namespace

LoadStatus loadPostfxText(std::string_view text, Console& console,
                          KeptRecords<PostfxRecord>& effects) {
  printLoading(console, kPostfxFile);
  Warnings warnings(console, kPostfxFile);
  keepLineRecords<PostfxRecord, readEffect>(text, Header::Present, warnings,
                                            effects);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writePostfx(OutputFolder& folder, const KeptRecords<PostfxRecord>& effects,
                 const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kPostfxFrame, console, effects.size(),
                         [&](std::string& out, std::size_t i) {
                           appendEffect(out, effects[i], flags);
                         });
}

} // namespace morvane
