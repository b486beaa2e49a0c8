// The troops file: six lines per troop (names and header values, inventory,
// attributes, proficiencies, skills, face words), loaded and written.
#include "converters/troops.h"

#include "converters/names_mode.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>
#include <limits>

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

// Where each troop starts in the file and what its upgrades name, for the
// warnings on its upgrades: a number, -1 for a token that is no integer,
// kNoUpgrade for none.
constexpr std::int64_t kNoUpgrade = std::numeric_limits<std::int64_t>::min();

struct TroopStart {
  std::size_t lineNumber = 0;
  bool warned = false;
  std::int64_t upgrade1 = kNoUpgrade;
  std::int64_t upgrade2 = kNoUpgrade;
};

bool isNoUpgrade(std::string_view token) {
  return token.empty() || token == "0";
}

// What an upgrade token names, as TroopStart keeps it.
std::int64_t upgradeNumber(std::string_view token) {
  if (isNoUpgrade(token)) {
    return kNoUpgrade;
  }
  return isInteger(token) ? parseInt32(token) : -1;
}

bool namesTroop(std::int64_t number, std::size_t troopCount) {
  return number >= 0 && static_cast<std::uint64_t>(number) < troopCount;
}

// A cleaned line as a view that lasts: into the file's text, or, when
// clean-up escaped it into `scratch`, into a copy kept in `copies`.
std::string_view lastingLine(std::string_view cleaned,
                             const std::string& scratch, TroopTexts& copies) {
  if (cleaned.empty() || cleaned.data() != scratch.data()) {
    return cleaned;
  }
  return copies.emplace_back(cleaned);
}

// Warns at a line of the troops file, unless the troop is read again.
void warnAt(Console* console, std::size_t lineNumber) {
  if (console != nullptr) {
    warnMalformedLine(*console, kTroopsFile, lineNumber);
  }
}

// Reads the five lines after a troop's first line; false when the file ends
// first. Warns about lines with too few numbers. `lasting(cleaned)` makes a
// cleaned line last.
template <typename Lasting>
bool readTroopLines(LineReader& lines, Console* console, std::string& scratch,
                    Lasting& lasting, TroopRecord& record) {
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
    const std::string_view cleaned = lasting(cleanLine(line, scratch));
    *lineField.field = cleaned;
    if (console == nullptr) {
      continue; // read again: the line was checked when loaded
    }
    const bool malformed = lineField.field == &record.inventory
                               ? !hasOnlyModifierFlags(cleaned)
                               : !holdsTokens(cleaned, lineField.needed);
    if (malformed) {
      warnAt(console, lines.lineNumber());
    }
  }
  return true;
}

// Reads the troop whose block begins with `line`, line `lineNumber`, which
// `lines` gave last, warning on `console` unless it is null; true when its
// first line was warned at.
template <typename Lasting>
bool readTroop(LineReader& lines, std::string_view line, std::size_t lineNumber,
               bool version1, Console* console, std::string& scratch,
               Lasting&& lasting, TroopRecord& record) {
  // Version 1 has no trailingValue, token 3 of version 2: the tokens after
  // the plural name come one place earlier, and the value reads as 0.
  const std::size_t shift = version1 ? 0 : 1;
  // The first line's fields: ten tokens at most are read.
  std::array<std::string_view, 10> fields;
  TokenWalker tokens(lasting(cleanLine(line, scratch)));
  for (std::string_view& field : fields) {
    (void)tokens.next(field);
  }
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
  bool warned = false;
  if (tokens.taken() < 9 + shift) {
    warnAt(console, lineNumber);
    warned = true;
  }
  if (!readTroopLines(lines, console, scratch, lasting, record) && !warned) {
    warnAt(console, lineNumber);
    warned = true;
  }
  return warned;
}

void warnUnknownUpgrades(Console& console,
                         const std::vector<TroopStart>& starts) {
  const std::size_t count = starts.size();
  for (const TroopStart& start : starts) {
    if (start.warned || start.upgrade1 == kNoUpgrade) {
      continue;
    }
    const bool secondKnown =
        start.upgrade2 == kNoUpgrade || namesTroop(start.upgrade2, count);
    if (!namesTroop(start.upgrade1, count) || !secondKnown) {
      warnMalformedLine(console, kTroopsFile, start.lineNumber);
    }
  }
}

// An inventory pair's modifier: its number, or with words its imod_ name.
void appendModifier(std::string& out, std::uint64_t modifier,
                    const FlagWriter& flags) {
  if (!flags.words) {
    appendUnsigned(out, modifier);
    return;
  }
  std::string number;
  appendUnsigned(number, modifier);
  flags.append(out, FlagGroup::TroopInventoryModifier, number);
}

void appendInventory(std::string& out, std::string_view inventory,
                     std::span<const std::string_view> itemNames,
                     const FlagWriter& flags) {
  TokenWalker tokens(inventory);
  for (std::string_view item; tokens.next(item);) {
    std::string_view flagsToken;
    const std::uint64_t itemFlags =
        tokens.next(flagsToken)
            ? static_cast<std::uint64_t>(parseInt64(flagsToken))
            : 0;
    if (item == "-1") {
      continue; // an empty slot
    }
    if (itemFlags == 0) {
      appendBareNameOrToken(out, itemNames, item);
    } else {
      out.push_back('(');
      appendBareNameOrToken(out, itemNames, item);
      out.push_back(',');
      appendModifier(out, itemFlags >> kModifierShift, flags);
      out.push_back(')');
    }
    if (!tokens.atEnd()) {
      out.push_back(',');
    }
  }
}

void appendTroop(std::string& out, const TroopRecord& record,
                 const TroopNames& names, const FlagWriter& flags,
                 TroopExpressions& expressions) {
  buildTroopFieldExpressions(record, expressions);
  out.append("  [\"").append(record.id).append("\",\"").append(record.name);
  out.append("\",\"").append(record.pluralName).append("\",");
  flags.append(out, FlagGroup::TroopFlags, record.headerValue1);
  out.push_back(',');
  flags.append(out, FlagGroup::TroopSite, record.headerValue2);
  out.push_back(',');
  appendUnquoted(out, record.headerValue3);
  out.push_back(',');
  appendBareNameOrToken(out, names.factions, record.headerValue4);
  out.push_back(',');
  out.append("\r\n  [");
  appendInventory(out, record.inventory, names.items, flags);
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
                       std::span<const std::string_view> troopIds,
                       TroopExpressions& expressions) {
  buildTroopUpgrades(record, troopIds, expressions);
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

void TroopList::reset(std::string_view text, const TroopTexts& copies,
                      bool version1) {
  text_ = text;
  copies_ = &copies;
  version1_ = version1;
  ids_.clear();
  starts_.clear();
  firstCopies_.clear();
  upgrades_.clear();
}

void TroopList::add(std::string_view id, std::size_t start,
                    std::size_t firstCopy, bool upgrades) {
  ids_.push_back(id);
  starts_.add(start);
  firstCopies_.add(firstCopy);
  upgrades_.push_back(upgrades);
}

TroopRecord TroopList::operator[](std::size_t index) const {
  LineReader lines(text_.substr(starts_[index]));
  std::string_view line;
  (void)lines.next(line); // the troop's first line, found before
  std::string scratch;
  std::size_t copy = firstCopies_[index];
  // A line that clean-up escaped is the next of the troop's copies.
  const auto lasting = [&](std::string_view cleaned) {
    return cleaned.empty() || cleaned.data() != scratch.data()
               ? cleaned
               : std::string_view((*copies_)[copy++]);
  };
  TroopRecord record;
  (void)readTroop(lines, line, 0, version1_, nullptr, scratch, lasting, record);
  return record;
}

LoadStatus loadTroopsText(std::string_view text, Console& console,
                          TroopList& troops, TroopTexts& copies) {
  printLoading(console, kTroopsFile);
  const bool version1 = formatVersion(text) == "1";
  troops.reset(text, copies, version1);
  LineReader lines(text);
  (void)skipHeaderLines(lines);
  std::string scratch;
  std::vector<TroopStart> starts;
  std::string_view line;
  while (lines.next(line)) {
    if (!isTroopBlockStart(line)) {
      continue;
    }
    TroopStart start;
    start.lineNumber = lines.lineNumber();
    const std::size_t firstCopy = copies.size();
    TroopRecord record;
    start.warned = readTroop(
        lines, line, start.lineNumber, version1, &console, scratch,
        [&](std::string_view cleaned) {
          return lastingLine(cleaned, scratch, copies);
        },
        record);
    start.upgrade1 = upgradeNumber(record.upgrade1);
    start.upgrade2 = upgradeNumber(record.upgrade2);
    troops.add(record.id, offsetIn(text, line), firstCopy,
               start.upgrade1 != kNoUpgrade);
    starts.push_back(start);
  }
  warnUnknownUpgrades(console, starts);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeTroops(OutputFolder& folder, const TroopList& troops,
                 const TroopNames& names, const FlagWriter& flags,
                 Console& console) {
  return writeModuleFile(
      folder, kTroopsFrame, console, troops.size(),
      [&, expressions = TroopExpressions()](std::string& out,
                                            std::size_t i) mutable {
        appendTroop(out, troops[i], names, flags, expressions);
      },
      {troops.size(), [&, expressions = TroopExpressions()](
                          std::string& out, std::size_t i) mutable {
         if (troops.upgrades(i)) {
           appendUpgradeLine(out, troops[i], troops.ids(), expressions);
         }
       }});
}

} // namespace morvane
