// The parties converter. After the header line and the count line (the
// count twice), two lines a party:
//   ` 1 i i p_<id> name flags menu template faction personality personality
//    ai_behavior ai_target ai_target x y x y x y 0.0 S` and S stacks of
//   `troop count 0 member_flags `, all on one line;
//   the bearing in radians.
// The module record gives only some of these; the build derives the rest
// (the 1, the index, the copies, the 0.0, a stack's 0), so they are checked
// and not written.
#include "converters/parties.h"

#include "converters/names_mode.h"
#include "converters/record_fields.h"
#include "modfile/list_cursor.h"
#include "modfile/list_text.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace morvane {

// clang-format off
const ModuleFrame kPartiesFrame = {
    "module_parties.py", "module_parties.py",
    "from header_common import *\r\n"
    "from header_parties import *\r\n"
    "from ID_factions import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_map_icons import *\r\n"
    "from ID_party_templates import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "parties = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "p_";

// The tokens of a party's first line before its stacks, the stack count
// last.
constexpr std::size_t kFieldCount = 22;
using Fields = std::array<std::string_view, kFieldCount>;

// Where each field stands on the first line.
enum Field : std::size_t {
  kOne = 0,
  kIndex = 1,
  kIndexAgain = 2,
  kId = 3,
  kName = 4,
  kFlags = 5,
  kMenu = 6,
  kTemplate = 7,
  kFaction = 8,
  kPersonality = 9,
  kPersonalityAgain = 10,
  kAiBehavior = 11,
  kAiTarget = 12,
  kAiTargetAgain = 13,
  kX = 14,
  kY = 15,
  kZero = 20,
  kStackCount = 21,
};

// The fields that the build writes with %d.
constexpr Field kIntegerFields[] = {
    kFlags, kMenu, kTemplate, kFaction, kPersonality, kAiBehavior, kAiTarget};

// Each derived field and the field whose copy it is.
struct Copy {
  Field copy;
  Field of;
};
constexpr Copy kCopies[] = {{kIndexAgain, kIndex},
                            {kPersonalityAgain, kPersonality},
                            {kAiTargetAgain, kAiTarget},
                            {Field{16}, kX},
                            {Field{17}, kY},
                            {Field{18}, kX},
                            {Field{19}, kY}};

// The build turns degrees into radians by this factor, not by pi / 180.
constexpr double kRadiansPerDegree = 3.1415926 / 180.0;

// The most decimals of degrees tried for a bearing.
constexpr int kMaxBearingDecimals = 12;

// One step of the last decimal, for each number of decimals tried.
constexpr double kDecimalSteps[kMaxBearingDecimals + 1] = {
    1,    1e-1, 1e-2, 1e-3,  1e-4,  1e-5, 1e-6,
    1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12};

// A double written as %f writes it: fixed, six decimals, exactly rounded.
std::string_view sixDecimals(double value, std::array<char, 400>& buffer) {
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                    std::chars_format::fixed, 6);
  return {buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data())};
}

// Reads a plain number as Python reads a float literal; false when it lies
// outside the doubles.
bool readDouble(std::string_view token, double& value) {
  const bool negative = token.front() == '-';
  if (negative || token.front() == '+') {
    token.remove_prefix(1);
  }
  const char* const end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  if (error != std::errc() || stop != end) {
    return false;
  }
  value = negative ? -value : value;
  return true;
}

// Reads a party's first line into `fields` and `record`; false when it is
// malformed. A derived field that differs from what the build derives makes
// it malformed too, since no module value gives it back.
bool readFirstLine(std::string_view line, std::size_t index, Warnings& warnings,
                   std::size_t lineNumber, PartyRecord& record) {
  TokenWalker walker(line);
  Fields fields;
  bool whole = true;
  for (std::string_view& field : fields) {
    whole = walker.next(field) && whole;
  }
  record.id = recordId(fields[kId], kIdPrefix, IdField::Converted, lineNumber,
                       warnings);
  record.name = fields[kName];
  record.flags = fields[kFlags];
  record.menu = fields[kMenu];
  record.partyTemplate = fields[kTemplate];
  record.faction = fields[kFaction];
  record.personality = fields[kPersonality];
  record.aiBehavior = fields[kAiBehavior];
  record.aiTarget = fields[kAiTarget];
  record.x = fields[kX];
  record.y = fields[kY];
  record.stacks = walker.rest();
  for (const Field field : kIntegerFields) {
    whole = whole && isInteger(fields[field]);
  }
  whole = whole && isBuildName(record.name) && isPlainNumber(record.x) &&
          isPlainNumber(record.y);
  std::string indexText;
  appendUnsigned(indexText, index);
  whole = whole && fields[kOne] == "1" && fields[kIndex] == indexText &&
          fields[kZero] == "0.0";
  for (const Copy& copy : kCopies) {
    whole = whole && fields[copy.copy] == fields[copy.of];
  }
  // The stacks: `troop count 0 member_flags` each, as many as the count.
  std::size_t declared = 0;
  whole = whole && readCount(fields[kStackCount], declared);
  TokenWalker stacks(record.stacks);
  std::size_t found = 0;
  for (std::string_view troop; stacks.next(troop); ++found) {
    std::string_view count;
    std::string_view zero;
    std::string_view memberFlags;
    whole = stacks.next(count) && stacks.next(zero) &&
            stacks.next(memberFlags) && whole && isInteger(troop) &&
            isInteger(count) && zero == "0" && isInteger(memberFlags);
  }
  return whole && found == declared;
}

void appendStacks(std::string& out, std::string_view stacks,
                  std::span<const std::string_view> troopNames,
                  const FlagWriter& flags) {
  out.push_back('[');
  appendList(out, stacks, [&](std::string& to, TokenWalker& walker) {
    const bool first = walker.taken() == 0;
    std::string_view troop;
    if (!walker.next(troop)) {
      return false;
    }
    std::string_view count;
    std::string_view zero;
    std::string_view memberFlags;
    (void)(walker.next(count) && walker.next(zero) && walker.next(memberFlags));
    to.append(first ? "(" : ",(");
    appendBareNameOrToken(to, troopNames, troop);
    to.push_back(',');
    appendUnquoted(to, count);
    to.push_back(',');
    flags.append(to, FlagGroup::MemberFlags, memberFlags);
    to.push_back(')');
    return true;
  });
  out.push_back(']');
}

} // namespace

std::string bearingDegrees(std::string_view token, bool& exact) {
  exact = true;
  std::string degreesText;
  double radians = 0;
  if (token.empty()) {
    return degreesText; // a missing bearing is the build's 0
  }
  if (!isPlainNumber(token) || !readDouble(token, radians)) {
    exact = false;
    appendUnquoted(degreesText, token);
    return degreesText;
  }
  // The token as %f writes its value: a shorter spelling of the same value
  // (the older generation drops trailing zeros) comes back as this.
  std::array<char, 400> wanted;
  const std::string_view target = sixDecimals(radians, wanted);
  if (target == "0.000000") {
    return degreesText;
  }
  constexpr double kLargest = std::numeric_limits<double>::max();
  const double degrees =
      std::clamp(radians / kRadiansPerDegree, -kLargest, kLargest);
  std::array<char, 400> candidate;
  std::array<char, 400> result;
  for (int decimals = 0; decimals <= kMaxBearingDecimals; ++decimals) {
    // The nearest degrees of that many decimals first, then its neighbours.
    const double step = kDecimalSteps[decimals];
    for (const double near : {degrees, degrees - step, degrees + step}) {
      const auto written =
          std::to_chars(candidate.data(), candidate.data() + candidate.size(),
                        near, std::chars_format::fixed, decimals);
      const std::string_view literal(
          candidate.data(),
          static_cast<std::size_t>(written.ptr - candidate.data()));
      double value = 0;
      if (!readDouble(literal, value)) {
        continue;
      }
      // Without decimals Python reads an integer, whose zero has no sign.
      if (decimals == 0 && value == 0) {
        value = 0;
      }
      if (sixDecimals(kRadiansPerDegree * value, result) == target) {
        degreesText.assign(literal);
        return degreesText;
      }
    }
  }
  // None up to the bound: the degrees as computed, shortest.
  exact = false;
  const auto written = std::to_chars(
      candidate.data(), candidate.data() + candidate.size(), degrees);
  degreesText.assign(candidate.data(), written.ptr);
  if (degreesText.find_first_of(".e") == std::string::npos) {
    degreesText.append(".0");
  }
  return degreesText;
}

namespace {

// Reads the party whose first line is `line`, and its bearing line; false
// when the text ended before the bearing.
bool readParty(ListCursor& cursor, std::string_view line, std::size_t index,
               Warnings& warnings, PartyRecord& record) {
  if (!readFirstLine(line, index, warnings, cursor.lineNumber(), record)) {
    warnings.at(cursor.lineNumber());
  }
  if (!cursor.nextFilledLine(line, warnings)) {
    warnings.at(cursor.lineNumber()); // the text ended before the bearing
    return false;
  }
  TokenWalker walker(line);
  (void)walker.next(record.bearing);
  std::string_view more;
  bool exact = true;
  (void)bearingDegrees(record.bearing, exact);
  if (walker.next(more) || !exact) {
    warnings.at(cursor.lineNumber());
  }
  return true;
}

PartyRecord readPartyAgain(std::string_view text, std::size_t start,
                           std::size_t index) {
  ListCursor cursor(text, start);
  std::string_view line;
  (void)cursor.nextFilledLine(line); // the party's line, found before
  Warnings none;
  PartyRecord record;
  (void)readParty(cursor, line, index, none, record);
  return record;
}

} // namespace

LoadStatus loadPartiesText(std::string_view text, Console& console,
                           KeptRecords<PartyRecord>& parties) {
  printLoading(console, kPartiesFile);
  ListCursor cursor(text);
  Warnings warnings(console, kPartiesFile);
  const ListHead head = readListHead(cursor, Header::Present, warnings);
  parties.reset(text, readPartyAgain);
  std::string_view line;
  while (cursor.nextFilledLine(line, warnings)) {
    parties.add(offsetIn(text, line));
    PartyRecord record;
    if (!readParty(cursor, line, parties.size() - 1, warnings, record)) {
      break;
    }
  }
  checkCount(head.count, parties.size(), warnings);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeParties(OutputFolder& folder, const KeptRecords<PartyRecord>& parties,
                  std::span<const std::string_view> troopNames,
                  std::span<const std::string_view> factionNames,
                  std::span<const std::string_view> templateNames,
                  std::span<const std::string_view> menuStrings,
                  std::span<const std::string_view> partyStrings,
                  const FlagWriter& flags, Console& console) {
  return writeModuleFile(
      folder, kPartiesFrame, console, parties.size(),
      [&](std::string& out, std::size_t i) {
        const PartyRecord& record = parties[i];
        out.push_back('(');
        appendQuoted(out, record.id);
        out.push_back(',');
        appendQuoted(out, record.name);
        out.push_back(',');
        flags.append(out, FlagGroup::PartyFlags, record.flags);
        out.push_back(',');
        appendBareNameOrToken(out, menuStrings, record.menu);
        out.push_back(',');
        appendBareNameOrToken(out, templateNames, record.partyTemplate);
        out.push_back(',');
        appendBareNameOrToken(out, factionNames, record.faction);
        out.push_back(',');
        // The personality's copy is derived, and not written.
        flags.append(out, FlagGroup::Personality, record.personality);
        out.push_back(',');
        flags.append(out, FlagGroup::PartyAiBehavior, record.aiBehavior);
        out.push_back(',');
        appendBareNameOrToken(out, partyStrings, record.aiTarget);
        out.append(",(");
        appendFloat(out, record.x);
        out.push_back(',');
        appendFloat(out, record.y);
        out.append("),");
        appendStacks(out, record.stacks, troopNames, flags);
        bool exact = true;
        const std::string degrees = bearingDegrees(record.bearing, exact);
        if (!degrees.empty()) {
          out.push_back(',');
          out.append(degrees);
        }
        out.append("),\r\n");
      });
}

} // namespace morvane
