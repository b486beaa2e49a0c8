// The items converter. An item is a first line (id, name, plural, meshes,
// then seventeen fields), from version 3 on a faction count and, when the
// item has a faction element, its faction line, then a trigger count and
// that many trigger lines. Blank lines take no place, except the one right
// after a faction count of 0: it stands for an empty faction element.
// Records end where the list reader of the names mode ends them: a count
// that cannot be read ends the loading, since nothing then says where the
// next item begins, and a line that does not begin with a number where a
// trigger line is due begins the next item.
#include "converters/items.h"

#include "converters/names_mode.h"
#include "modfile/list_cursor.h"
#include "modfile/list_text.h"
#include "modfile/module_text.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <charconv>
#include <cstdint>

namespace morvane {

// clang-format off
const ModuleFrame kItemsFrame = {
    "module_items.py", "module_items.py",
    "from module_constants import *\r\n"
    "from ID_factions import *\r\n"
    "from header_items import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "items = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "itm_";

// The tokens of a first line after the meshes.
constexpr std::size_t kFieldTokens = 17;

// The call that writes each stats field, in the order of the item's line.
constexpr std::string_view kStatsCalls[kItemStatsCount] = {
    "weight(",      "abundance(",     "head_armor(", "body_armor(",
    "leg_armor(",   "difficulty(",    "hit_points(", "spd_rtng(",
    "shoot_speed(", "weapon_length(", "max_ammo(",   "thrust_damage(",
    "swing_damage("};
constexpr std::size_t kFirstDamageField = 11;

// The damage types by number, with that number as the constants module
// defines them.
struct DamageType {
  std::string_view name;
  std::string_view value;
};
constexpr DamageType kDamageTypes[] = {
    {"cut", "0"}, {"pierce", "1"}, {"blunt", "2"}};

// The lines of an items file, cleaned.
using ItemLines = CleanedLineCursor;

// An item ends with one blank line.
constexpr std::size_t kBlankLinesAfterAnItem = 1;

// Fills `record` from its first line, each field in its place by the layout
// (missing ones empty); false when the line is malformed.
bool readFirstLine(std::string_view line, ItemRecord& record) {
  TokenWalker tokens(line);
  std::string_view token;
  (void)tokens.next(token); // a cleaned line holds one
  record.id = withoutFilePrefix(token, kIdPrefix);
  if (tokens.next(token)) {
    record.name = token;
  }
  std::string_view plural;
  (void)tokens.next(plural);
  bool wellFormed = plural == record.name;
  std::size_t meshes = 0;
  if (!tokens.next(token) || !readCount(token, meshes)) {
    wellFormed = false;
  }
  // The meshes' tokens, as many as the count says and the line holds.
  const std::size_t meshTokens = 2 * meshes;
  std::size_t taken = 0;
  const char* meshesEnd = nullptr;
  const char* meshesStart = nullptr;
  while (taken < meshTokens && tokens.next(token)) {
    if (taken++ == 0) {
      meshesStart = token.data();
    }
    meshesEnd = token.data() + token.size();
  }
  if (taken > 0) {
    record.meshes.assign(meshesStart, meshesEnd);
  }
  std::size_t fields = 0;
  for (std::string* field : {&record.flags, &record.capabilities, &record.value,
                             &record.modifiers}) {
    if (tokens.next(token)) {
      *field = token;
      ++fields;
    }
  }
  for (std::string& stat : record.stats) {
    if (tokens.next(token)) {
      stat = token;
      ++fields;
    }
  }
  return wellFormed && taken == meshTokens && fields == kFieldTokens &&
         tokens.atEnd();
}

// A trigger line: the interval, then a block that ends the line.
bool readTrigger(std::string_view line, SimpleTriggerRecord& trigger) {
  TokenWalker tokens(line);
  std::string_view interval;
  (void)tokens.next(interval); // a cleaned line holds one
  trigger.interval = interval;
  const std::size_t before = tokens.taken();
  const BlockRead read = readBlock(tokens, trigger.block);
  return read.wellFormed && tokens.atEnd() &&
         read.taken == tokens.taken() - before;
}

// What reading one item came to.
enum class ItemEnd : unsigned char { Next, Last };

// Reads a line that holds one count. False, warned, when the text ended
// first (at the last line read) or the count cannot be read; `extra` tells
// whether the line holds more than the count, warned as well.
bool readCountLine(ItemLines& lines, Warnings& warnings, std::size_t& count,
                   bool& extra) {
  std::string_view line;
  if (!lines.nextLine(line, warnings)) {
    warnings.at(lines.lineNumber());
    return false;
  }
  TokenWalker tokens(line);
  std::string_view first;
  (void)tokens.next(first); // a cleaned line holds one
  if (!readCount(first, count)) {
    warnings.at(lines.lineNumber());
    return false;
  }
  extra = !tokens.atEnd();
  if (extra) {
    warnings.at(lines.lineNumber());
  }
  return true;
}

// Reads the faction count and, when the item has one, its faction element.
bool readFactions(ItemLines& lines, Warnings& warnings, ItemRecord& record) {
  std::size_t count = 0;
  bool extra = false;
  if (!readCountLine(lines, warnings, count, extra)) {
    return false;
  }
  if (count == 0) {
    record.hasFactions = lines.takeBlankLine();
    return true;
  }
  std::string_view line;
  if (!lines.nextLine(line, warnings)) {
    warnings.at(lines.lineNumber());
    return false;
  }
  record.hasFactions = true;
  record.factions = line;
  if (countTokens(line) != count) {
    warnings.at(lines.lineNumber());
  }
  return true;
}

// Reads the trigger count and the trigger lines. A line that does not begin
// with a number is no trigger line: the item has fewer triggers than its
// count says (the count's line is warned about), and the line begins the
// next item.
bool readTriggers(ItemLines& lines, Warnings& warnings, ItemRecord& record) {
  std::size_t count = 0;
  bool extra = false;
  if (!readCountLine(lines, warnings, count, extra)) {
    return false;
  }
  const std::size_t countLine = lines.lineNumber();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t before = lines.lineNumber();
    std::string_view line;
    if (!lines.nextLine(line)) {
      warnings.at(lines.lineNumber());
      return false;
    }
    std::string_view interval;
    (void)TokenWalker(line).next(interval); // a cleaned line holds one
    if (!isPlainNumber(interval)) {
      // The item ended early; blank lines before the next are the layout's.
      lines.holdLine();
      if (!extra) {
        warnings.at(countLine);
      }
      return true;
    }
    for (std::size_t blank = before + 1; blank < lines.lineNumber(); ++blank) {
      warnings.at(blank); // a blank line inside the trigger list
    }
    SimpleTriggerRecord trigger;
    if (!readTrigger(line, trigger)) {
      warnings.at(lines.lineNumber());
    }
    record.triggers.push_back(std::move(trigger));
  }
  return true;
}

// Reads the item whose first line is `line` into `record`.
ItemEnd readItem(ItemLines& lines, bool version2, Warnings& warnings,
                 std::string_view line, ItemRecord& record) {
  if (!readFirstLine(line, record)) {
    warnings.at(lines.lineNumber());
  }
  if (!version2 && !readFactions(lines, warnings, record)) {
    return ItemEnd::Last;
  }
  return readTriggers(lines, warnings, record) ? ItemEnd::Next : ItemEnd::Last;
}

// A token that is an integer of 64 bits: its value; false for any other.
bool readExactInteger(std::string_view token, std::int64_t& value) {
  if (!isInteger(token)) {
    return false;
  }
  if (token.front() == '+') {
    token.remove_prefix(1);
  }
  const char* const end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  return error == std::errc() && stop == end;
}

void appendStats(std::string& out,
                 const std::array<std::string, kItemStatsCount>& stats,
                 const FlagWriter& flags) {
  for (std::size_t i = 0; i < kItemStatsCount; ++i) {
    if (i > 0) {
      out.push_back('|');
    }
    out.append(kStatsCalls[i]);
    if (i >= kFirstDamageField) {
      appendDamage(out, stats[i], flags);
    } else {
      appendUnquoted(out, stats[i]);
    }
    out.push_back(')');
  }
}

void appendItem(std::string& out, const ItemRecord& record,
                std::span<const std::string_view> factionNames,
                const FlagWriter& flags) {
  out.append("[\"").append(record.id).append("\",\"").append(record.name);
  out.append("\",[");
  appendList(out, record.meshes, [&](std::string& to, TokenWalker& meshes) {
    std::string_view name;
    if (!meshes.next(name)) {
      return false;
    }
    if (meshes.taken() > 1) {
      to.push_back(',');
    }
    std::string_view modifierBits;
    (void)meshes.next(modifierBits); // a last mesh may lack them
    to.append("(\"").append(name).append("\",");
    flags.append(to, FlagGroup::ItemMeshBits, modifierBits, record.id);
    to.push_back(')');
    return true;
  });
  out.append("],");
  flags.append(out, FlagGroup::ItemFlags, record.flags);
  out.push_back(',');
  flags.append(out, FlagGroup::ItemCapabilities, record.capabilities);
  out.push_back(',');
  appendUnquoted(out, record.value);
  out.push_back(',');
  appendStats(out, record.stats, flags);
  out.push_back(',');
  flags.append(out, FlagGroup::ItemModifiers, record.modifiers, record.id);
  if (record.hasFactions || !record.triggers.empty()) {
    out.push_back(',');
    appendTriggerList(out, record.triggers, flags);
  }
  if (record.hasFactions) {
    out.append(",[");
    appendList(out, record.factions, [&](std::string& to, TokenWalker& tokens) {
      std::string_view faction;
      if (!tokens.next(faction)) {
        return false;
      }
      if (tokens.taken() > 1) {
        to.push_back(',');
      }
      appendBareNameOrToken(to, factionNames, faction);
      return true;
    });
    out.push_back(']');
  }
  out.append("],\r\n");
}

} // namespace

LoadStatus loadItemsText(std::string_view text, Console& console,
                         std::vector<ItemRecord>& items) {
  printLoading(console, kItemsFile);
  ItemLines lines(text);
  // The lines of an item are warned about in order, so a line warned twice
  // is the one warned last. (The trigger count line, warned about again
  // after its trigger lines when they are too few, is kept apart by
  // readTriggers.)
  Warnings warnings(console, kItemsFile);
  std::string_view header;
  std::string_view countLine;
  if (!lines.nextRawLine(header) || !lines.nextRawLine(countLine)) {
    warnings.at(lines.lineNumber() + 1);
    printDone(console);
    return LoadStatus::Loaded;
  }
  const std::size_t countLineNumber = lines.lineNumber();
  const bool version2 = formatVersion(text) == "2";
  std::string_view line;
  while (lines.nextLine(line, warnings,
                        items.empty() ? 0 : kBlankLinesAfterAnItem)) {
    ItemRecord record;
    const ItemEnd end = readItem(lines, version2, warnings, line, record);
    items.push_back(std::move(record));
    if (end == ItemEnd::Last) {
      break;
    }
  }
  checkRecordCount(console, kItemsFile, countLine, countLineNumber,
                   items.size());
  printDone(console);
  return LoadStatus::Loaded;
}

void decodeItems(std::span<ItemRecord> items, Decoder& decoder) {
  for (ItemRecord& record : items) {
    decodeTriggerList(record.triggers, decoder);
  }
}

void appendDamage(std::string& out, std::string_view token,
                  const FlagWriter& flags) {
  std::int64_t value = 0;
  if (!token.empty() && !readExactInteger(token, value)) {
    // Not a number that splits: the whole token is the damage, and a type
    // of 0 adds nothing to it.
    appendUnquoted(out, token);
    out.append(",0");
    return;
  }
  appendDecimal(out, value & 0xFF);
  out.push_back(',');
  const std::int64_t type = value >> 8;
  if (type >= 0 && type < static_cast<std::int64_t>(std::size(kDamageTypes))) {
    const DamageType& named = kDamageTypes[static_cast<std::size_t>(type)];
    out.append(named.name);
    flags.noteName(named.name, named.value);
  } else {
    appendDecimal(out, type);
  }
}

bool writeItems(OutputFolder& folder, const std::vector<ItemRecord>& items,
                std::span<const std::string_view> factionNames,
                const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kItemsFrame, console, items.size(),
                         [&](std::string& out, std::size_t i) {
                           const ItemRecord& record = items[i];
                           appendItem(out, record, factionNames, flags);
                         });
}

} // namespace morvane
