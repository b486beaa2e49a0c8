// The troops file: six lines per troop (names and header values, inventory,
// attributes, proficiencies, skills, face words), loaded and written.
#include "converters/troops.h"

#include "converters/names_mode.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>

namespace morvane {

// clang-format off
const ModuleFrame kTroopsFrame = {
    "module_troops.py", "module_troops.py",
    "import random\r\n\r\n"
    "from header_common import *\r\n"
    "from header_items import *\r\n"
    "from header_troops import *\r\n"
    "from header_skills import *\r\n"
    "from ID_factions import *\r\n"
    "from ID_items import *\r\n"
    "from ID_scenes import *\r\n\r\n\r\n",
    "troops = [\r\n",
    "#=====================New Troop Begin=====================\r\n",
    "]\r\n\r\n"};
// clang-format on

namespace {

constexpr std::uint64_t kModifierShift = 24;
constexpr std::uint64_t kItemFlagsMask = (std::uint64_t{1} << 24) - 1;
constexpr std::string_view kZeroFaceCode =
    "0x0000000000000000000000000000000000000000000000000000000000000000";

// An inventory holds pairs of an item and its flags; the flags are a number
// that keeps the item modifier in bits 24 and up, and nothing else.
bool hasOnlyModifierFlags(std::string_view inventory) {
  TokenWalker tokens(inventory);
  for (std::string_view item, flags; tokens.next(item) && tokens.next(flags);) {
    if (flags == "0") {
      continue; // nearly every item: no flags at all
    }
    if (!isInteger(flags) ||
        (static_cast<std::uint64_t>(parseInt64(flags)) & kItemFlagsMask) != 0) {
      return false;
    }
  }
  return true;
}

// Whether `line` holds at least `count` tokens.
bool holdsTokens(std::string_view line, std::size_t count) {
  TokenWalker tokens(line);
  std::string_view token;
  while (tokens.taken() < count && tokens.next(token)) {
  }
  return tokens.taken() >= count;
}

// Where each troop starts in the file, for the warnings on its upgrades.
struct TroopStart {
  std::size_t lineNumber = 0;
  bool warned = false;
};

// A cleaned line as a view that lasts: into the file's text, or, when
// clean-up escaped it into `scratch`, into a copy kept in `copies`.
std::string_view lastingLine(std::string_view cleaned,
                             const std::string& scratch, TroopTexts& copies) {
  if (cleaned.empty() || cleaned.data() != scratch.data()) {
    return cleaned;
  }
  return copies.emplace_back(cleaned);
}

// Reads the five lines after a troop's first line; false when the file ends
// first. Warns about lines with too few numbers.
bool readTroopLines(LineReader& lines, Console& console, std::string& scratch,
                    TroopTexts& copies, TroopRecord& record) {
  struct LineField {
    std::string_view* field;
    std::size_t needed;
  };
  const LineField fields[] = {{&record.inventory, 0},
                              {&record.attributes, 5},
                              {&record.proficiencies, 7},
                              {&record.skills, 6},
                              {&record.faceWords, 8}};
  for (const LineField& lineField : fields) {
    std::string_view line;
    if (!lines.next(line)) {
      return false;
    }
    const std::string_view cleaned =
        lastingLine(cleanLine(line, scratch), scratch, copies);
    *lineField.field = cleaned;
    const bool malformed = lineField.field == &record.inventory
                               ? !hasOnlyModifierFlags(cleaned)
                               : !holdsTokens(cleaned, lineField.needed);
    if (malformed) {
      warnMalformedLine(console, kTroopsFile, lines.lineNumber());
    }
  }
  return true;
}

void warnUnknownUpgrades(Console& console,
                         const std::vector<TroopRecord>& troops,
                         const std::vector<TroopStart>& starts) {
  for (std::size_t i = 0; i < troops.size(); ++i) {
    const TroopRecord& record = troops[i];
    if (starts[i].warned || record.upgrade1.empty() || record.upgrade1 == "0") {
      continue;
    }
    const bool secondKnown = record.upgrade2.empty() ||
                             record.upgrade2 == "0" ||
                             upgradeTarget(record.upgrade2, troops.size()) >= 0;
    if (upgradeTarget(record.upgrade1, troops.size()) < 0 || !secondKnown) {
      warnMalformedLine(console, kTroopsFile, starts[i].lineNumber);
    }
  }
}

void appendInventory(std::string& out, std::string_view inventory,
                     std::span<const std::string_view> itemNames) {
  TokenWalker tokens(inventory);
  for (std::string_view item; tokens.next(item);) {
    std::string_view flagsToken;
    const std::uint64_t flags =
        tokens.next(flagsToken)
            ? static_cast<std::uint64_t>(parseInt64(flagsToken))
            : 0;
    if (item == "-1") {
      continue; // an empty slot
    }
    if (flags == 0) {
      appendBareNameOrToken(out, itemNames, item);
    } else {
      out.push_back('(');
      appendBareNameOrToken(out, itemNames, item);
      out.push_back(',');
      appendUnsigned(out, flags >> kModifierShift);
      out.push_back(')');
    }
    if (!tokens.atEnd()) {
      out.push_back(',');
    }
  }
}

void appendTroop(std::string& out, const TroopRecord& record,
                 const TroopNames& names, TroopExpressions& expressions) {
  buildTroopFieldExpressions(record, expressions);
  out.append("  [\"").append(record.id).append("\",\"").append(record.name);
  out.append("\",\"").append(record.pluralName).append("\",");
  for (const std::string_view value :
       {record.headerValue1, record.headerValue2, record.headerValue3}) {
    appendUnquoted(out, value);
    out.push_back(',');
  }
  appendBareNameOrToken(out, names.factions, record.headerValue4);
  out.push_back(',');
  out.append("\r\n  [");
  appendInventory(out, record.inventory, names.items);
  out.append("],\r\n  ").append(expressions.attributes).push_back(',');
  out.append(expressions.proficiencies).append(",\r\n  ");
  out.append(expressions.skills)
      .append(",\r\n  ")
      .append(expressions.faceCode1);
  // Only the trailing value "0" itself is left out; any other text, also
  // one that reads as zero such as "00" or a missing token, is written, and
  // the second code then keeps its place before it.
  const bool writeTrailing = record.trailingValue != "0";
  if (writeTrailing || expressions.faceCode2 != kZeroFaceCode) {
    out.push_back(',');
    out.append(expressions.faceCode2);
  }
  if (writeTrailing) {
    out.push_back(',');
    appendUnquoted(out, record.trailingValue);
  }
  out.append("],\r\n");
}

void appendUpgradeLine(std::string& out, const TroopRecord& record,
                       std::span<const TroopRecord> troops,
                       TroopExpressions& expressions) {
  buildTroopUpgrades(record, troops, expressions);
  if (!expressions.upgradeLine.empty()) {
    out.append(expressions.upgradeLine).append("\r\n");
  }
}

} // namespace

bool isTroopBlockStart(std::string_view line) {
  const std::size_t found = line.find("trp_");
  return found != std::string_view::npos && found <= 3;
}

std::int64_t upgradeTarget(std::string_view token, std::size_t troopCount) {
  if (!isInteger(token)) {
    return -1; // a text such as "abc" would otherwise name troop 0
  }
  const std::int32_t number = parseInt32(token);
  return number >= 0 && static_cast<std::size_t>(number) < troopCount ? number
                                                                      : -1;
}

LoadStatus loadTroopsText(std::string_view text, Console& console,
                          std::vector<TroopRecord>& troops,
                          TroopTexts& copies) {
  printLoading(console, kTroopsFile);
  // Version 1 has no trailingValue, token 3 of version 2: the tokens after
  // the plural name come one place earlier, and the value reads as 0.
  const bool version1 = formatVersion(text) == "1";
  const std::size_t shift = version1 ? 0 : 1;
  LineReader lines(text);
  (void)skipHeaderLines(lines);
  // Sized to the troop blocks that the lines begin, so that a file of many
  // small troops never holds its list twice while it grows.
  std::size_t blocks = 0;
  LineReader ahead = lines;
  for (std::string_view line; ahead.next(line);) {
    blocks += isTroopBlockStart(line) ? 1 : 0;
  }
  troops.reserve(troops.size() + blocks);
  std::string scratch;
  std::vector<TroopStart> starts;
  starts.reserve(blocks);
  std::string_view line;
  while (lines.next(line)) {
    if (!isTroopBlockStart(line)) {
      continue;
    }
    TroopStart start{lines.lineNumber(), false};
    // The first line's fields: ten tokens at most are read.
    std::array<std::string_view, 10> fields;
    TokenWalker tokens(lastingLine(cleanLine(line, scratch), scratch, copies));
    for (std::string_view& field : fields) {
      (void)tokens.next(field);
    }
    TroopRecord record;
    record.id = dropLeadingBytes(fields[0], 4);
    record.name = fields[1];
    record.pluralName = fields[2];
    record.trailingValue = version1 ? "0" : fields[3];
    record.headerValue1 = fields[3 + shift];
    record.headerValue2 = fields[4 + shift];
    record.headerValue3 = fields[5 + shift];
    record.headerValue4 = fields[6 + shift];
    record.upgrade1 = fields[7 + shift];
    record.upgrade2 = fields[8 + shift];
    if (tokens.taken() < 9 + shift) {
      warnMalformedLine(console, kTroopsFile, start.lineNumber);
      start.warned = true;
    }
    if (!readTroopLines(lines, console, scratch, copies, record) &&
        !start.warned) {
      warnMalformedLine(console, kTroopsFile, start.lineNumber);
      start.warned = true;
    }
    troops.push_back(std::move(record));
    starts.push_back(start);
  }
  warnUnknownUpgrades(console, troops, starts);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeTroops(OutputFolder& folder, const std::vector<TroopRecord>& troops,
                 const TroopNames& names, Console& console) {
  return writeModuleFile(
      folder, kTroopsFrame, console, troops.size(),
      [&, expressions = TroopExpressions()](std::string& out,
                                            std::size_t i) mutable {
        appendTroop(out, troops[i], names, expressions);
      },
      {troops.size(), [&, expressions = TroopExpressions()](
                          std::string& out, std::size_t i) mutable {
         appendUpgradeLine(out, troops[i], troops, expressions);
       }});
}

} // namespace morvane
