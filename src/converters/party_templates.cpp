// The party templates converter. After the header and count lines, one
// template a line: `pt_<id> name flags menu faction personality `, then six
// slots, each `troop min max member_flags ` or `-1 `.
#include "converters/party_templates.h"

#include "converters/data_fields.h"
#include "converters/names_mode.h"
#include "converters/record_fields.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>

namespace morvane {

// clang-format off
const ModuleFrame kPartyTemplatesFrame = {
    "module_party_templates.py", "module_party_templates.py",
    "from header_common import *\r\n"
    "from header_parties import *\r\n"
    "from ID_factions import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_map_icons import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "party_templates = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "pt_";

// The build writes six slots; a template with more stacks keeps six.
constexpr std::size_t kSlotCount = 6;

// What an empty slot holds.
constexpr std::string_view kEmptySlot = "-1";

// The integer fields after the name, in the line's order.
constexpr std::array kIntegerFields = {
    &PartyTemplateRecord::flags, &PartyTemplateRecord::menu,
    &PartyTemplateRecord::faction, &PartyTemplateRecord::personality};

// One slot of a template: empty, or a stack whose missing fields are empty.
struct Slot {
  bool empty = true;
  std::string_view troop;
  std::string_view min;
  std::string_view max;
  std::string_view memberFlags;
};

// Reads the next slot from `walker`; false when the line holds no more.
// `whole` is cleared where a stack lacks a field or one is no integer.
bool nextSlot(TokenWalker& walker, Slot& slot, bool& whole) {
  slot = Slot();
  if (!walker.next(slot.troop)) {
    return false;
  }
  if (slot.troop == kEmptySlot) {
    return true;
  }
  slot.empty = false;
  whole = whole && isInteger(slot.troop);
  for (std::string_view* field : {&slot.min, &slot.max, &slot.memberFlags}) {
    whole = walker.next(*field) && whole && isInteger(*field);
  }
  return true;
}

// Fills `record` from its line; false when the line is malformed.
bool readTemplate(std::string_view line, std::size_t lineNumber,
                  Warnings& warnings, PartyTemplateRecord& record) {
  TokenWalker walker(line);
  std::string_view id;
  (void)walker.next(id);
  record.id = recordId(id, kIdPrefix, IdField::Converted, lineNumber, warnings);
  bool whole = walker.next(record.name) && isBuildName(record.name);
  for (const auto field : kIntegerFields) {
    whole = walker.next(record.*field) && whole && isInteger(record.*field);
  }
  record.slots = walker.rest();
  TokenWalker slots(record.slots);
  Slot slot;
  std::size_t count = 0;
  while (nextSlot(slots, slot, whole)) {
    ++count;
  }
  return whole && count == kSlotCount;
}

// A template's line, warned at when malformed.
void readTemplateLine(ListCursor&, std::string_view line,
                      std::size_t lineNumber, Warnings& warnings,
                      PartyTemplateRecord& record) {
  if (!readTemplate(line, lineNumber, warnings, record)) {
    warnings.at(lineNumber);
  }
}

void appendStack(std::string& out, const Slot& slot,
                 std::span<const std::string_view> troopNames,
                 const FlagWriter& flags) {
  out.push_back('(');
  if (!slot.empty) {
    appendBareNameOrToken(out, troopNames, slot.troop);
    out.push_back(',');
    appendUnquoted(out, slot.min);
    out.push_back(',');
    appendUnquoted(out, slot.max);
    // The build writes member flags of 0 when the stack gives none.
    if (!slot.memberFlags.empty() && !isZeroInteger(slot.memberFlags)) {
      out.push_back(',');
      flags.append(out, FlagGroup::MemberFlags, slot.memberFlags);
    }
  }
  out.push_back(')');
}

// Appends the stacks up to the last filled slot of the first six, each
// empty slot before it as `()`, which the build writes as -1.
void appendStacks(std::string& out, std::string_view slots,
                  std::span<const std::string_view> troopNames,
                  const FlagWriter& flags) {
  out.push_back('[');
  TokenWalker walker(slots);
  Slot slot;
  bool whole = true;
  std::size_t emptyBefore = 0;
  bool first = true;
  for (std::size_t i = 0; i < kSlotCount && nextSlot(walker, slot, whole);
       ++i) {
    if (slot.empty) {
      ++emptyBefore;
      continue;
    }
    for (; emptyBefore > 0; --emptyBefore, first = false) {
      out.append(first ? "()" : ",()");
    }
    if (!first) {
      out.push_back(',');
    }
    appendStack(out, slot, troopNames, flags);
    first = false;
  }
  out.push_back(']');
}

} // namespace

LoadStatus loadPartyTemplatesText(std::string_view text, Console& console,
                                  KeptRecords<PartyTemplateRecord>& templates) {
  printLoading(console, kPartyTemplatesFile);
  ListCursor cursor(text);
  Warnings warnings(console, kPartyTemplatesFile);
  const ListHead head = readListHead(cursor, Header::Present, warnings);
  templates.reset(text, readLineAgain<PartyTemplateRecord, readTemplateLine>);
  std::string_view line;
  while (cursor.nextFilledLine(line, warnings)) {
    templates.add(offsetIn(text, line));
    PartyTemplateRecord record;
    readTemplateLine(cursor, line, cursor.lineNumber(), warnings, record);
  }
  checkCount(head.count, templates.size(), warnings);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writePartyTemplates(OutputFolder& folder,
                         const KeptRecords<PartyTemplateRecord>& templates,
                         std::span<const std::string_view> troopNames,
                         std::span<const std::string_view> factionNames,
                         const FlagWriter& flags, Console& console) {
  return writeModuleFile(
      folder, kPartyTemplatesFrame, console, templates.size(),
      [&](std::string& out, std::size_t i) {
        const PartyTemplateRecord& record = templates[i];
        out.push_back('(');
        appendQuoted(out, record.id);
        out.push_back(',');
        appendQuoted(out, record.name);
        out.push_back(',');
        flags.append(out, FlagGroup::PartyTemplateFlags, record.flags);
        out.push_back(',');
        appendUnquoted(out, record.menu);
        out.push_back(',');
        appendBareNameOrToken(out, factionNames, record.faction);
        out.push_back(',');
        flags.append(out, FlagGroup::Personality, record.personality);
        out.push_back(',');
        appendStacks(out, record.slots, troopNames, flags);
        out.append("),\r\n");
      });
}

} // namespace morvane
