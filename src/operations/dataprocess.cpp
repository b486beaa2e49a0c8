// Operand and opcode decoding, with the reports for unknown opcodes and
// record indexes outside their lists.
#include "operations/dataprocess.h"

#include "modfile/messages.h"
#include "modfile/number_text.h"
#include "operations/name_lists.h"
#include "operations/opcode_table.h"
#include "platform/console.h"

namespace morvane {
namespace {

struct NamedList {
  std::string_view prefix; // the quoted text before the name
  std::size_t (*count)();
  std::string_view (*name)(std::size_t);
  int reportLine; // the number that the out-of-range report shows
};

// Tags 3, 5, 11, 12 and 13 name a record of a list by position.
const NamedList* namedListFor(std::uint64_t tag) {
  static const NamedList kStrings = {"\"str_", stringCount, stringId, 561};
  static const NamedList kTroops = {"\"trp_", troopCount, troopId, 565};
  static const NamedList kMissionTemplates = {"\"mt_", missionTemplateCount,
                                              missionTemplateName, 589};
  static const NamedList kMenus = {"\"mnu_", menuCount, menuId, 593};
  static const NamedList kScripts = {"\"script_", scriptCount, scriptName, 597};
  switch (tag) {
  case 3:
    return &kStrings;
  case 5:
    return &kTroops;
  case 11:
    return &kMissionTemplates;
  case 12:
    return &kMenus;
  case 13:
    return &kScripts;
  default:
    return nullptr;
  }
}

// The numbered forms, "" for tags written as the plain value or a name.
constexpr std::string_view kTagPrefixes[kHighestTag + 1] = {
    "",
    "reg",
    "VAR+",
    "",
    "ITEM+",
    "",
    "FACTION+",
    "QUEST+",
    "PARTY_TPL+",
    "PARTY+",
    "SCENE+",
    "",
    "",
    "",
    "PARTICLE_SYS+",
    "SCENE_PROP+",
    "SOUND+",
    "",
    "MICON+",
    "SKILL+",
    "MESH+",
    "PRESENTATION+",
    "QSTR+",
    "MUSIC+",
    "TABLEAU+",
    "ACTION+",
    "END_UNRECOGNIZED+"};

void reportIndexOutOfRange(int reportLine, std::int64_t index) {
  std::string console(kIndexOutOfRange);
  console.append("\n");
  writeOut(console);
  std::string error(kSubscriptError);
  error.append("\n").append(kSubscriptLine);
  appendDecimal(error, reportLine);
  error.append("\n")
      .append(kSubscriptFile)
      .append("\n")
      .append(kSubscriptValue);
  appendDecimal(error, index);
  error.append("\n");
  writeErr(error);
  waitForKey();
}

std::int64_t signedIndexField(std::uint64_t value) {
  const std::uint64_t field = value & kIndexMask;
  return (field & kIndexSignBit) != 0
             ? static_cast<std::int64_t>(field | ~kIndexMask)
             : static_cast<std::int64_t>(field);
}

} // namespace

void appendOpcode(TextBuilder& out, std::int64_t value) {
  const auto low =
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
  const std::string_view name = opcodeTable().nameOf(low & kOpcodeMask);
  if (name.empty()) {
    std::string report(kUnknownOpcode);
    appendDecimal(report, value);
    writeOut(report);
    out.commit(writeDecimal(out.room(kMaxDecimalSize), value));
    return;
  }
  constexpr std::string_view kNegate = "neg|";
  constexpr std::string_view kThisOrNext = "this_or_next|";
  char* text = out.room(kNegate.size() + kThisOrNext.size() + name.size());
  if ((low & kNegateFlag) != 0) {
    text = copyText(text, kNegate);
  }
  if ((low & kThisOrNextFlag) != 0) {
    text = copyText(text, kThisOrNext);
  }
  out.commit(copyText(text, name));
}

void appendOperand(TextBuilder& out, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  const std::uint64_t tag = (bits >> kTagShift) & kTagMask;
  if (value < 0 || tag == 0 || tag > kHighestTag) {
    out.commit(writeDecimal(out.room(kMaxDecimalSize), value));
    return;
  }
  if (const NamedList* list = namedListFor(tag)) {
    const std::size_t index = static_cast<std::uint32_t>(bits);
    if (index >= list->count()) {
      reportIndexOutOfRange(list->reportLine, signedIndexField(bits));
      out.commit(writeDecimal(out.room(kMaxDecimalSize), value));
      return;
    }
    const std::string_view name = list->name(index);
    char* text = out.room(list->prefix.size() + name.size() + 1);
    text = copyText(copyText(text, list->prefix), name);
    *text++ = '"';
    out.commit(text);
    return;
  }
  // A numbered form: the prefix (at most 18 bytes), the signed index field
  // and, for a local, the closing quote.
  const std::string_view prefix = tag == 17 ? "\":local_" : kTagPrefixes[tag];
  char* text = out.room(prefix.size() + kMaxDecimalSize + 1);
  text = writeDecimal(copyText(text, prefix), signedIndexField(bits));
  if (tag == 17) {
    *text++ = '"';
  }
  out.commit(text);
}

void decodeOperation(std::string_view& operations, TryNesting& nesting,
                     TextBuilder& out) {
  // The opcode's text decides the statement's tabs, so it is decoded into a
  // scratch text of its own first (the run has one thread).
  static TextBuilder opcode;
  opcode.clear();
  appendOpcode(opcode, takeInt64(operations));
  appendStatementStart(out, nesting, opcode.text());
  // Nearly every operand count is one digit and a blank.
  std::int32_t operandCount = 0;
  if (operations.size() >= 2 && operations[0] >= '0' && operations[0] <= '9' &&
      operations[1] == ' ') {
    operandCount = operations[0] - '0';
    operations.remove_prefix(2);
  } else {
    operandCount = parseInt32(takeElement(operations));
  }
  for (std::int32_t i = operandCount; i > 0; --i) {
    out.commit(copyText(out.room(1), ","));
    appendOperand(out, takeInt64(operations));
  }
  appendStatementEnd(out);
}

void decodeBlock(OperationBlock& block) {
  if (block.count <= 0) {
    return;
  }
  // Decoded into one scratch text whose storage stays from block to block
  // (the run has one thread); the block then takes a copy, in its own
  // storage when the text fits, else in storage of the exact size.
  // readBlock stops at the count, so every operation is decoded.
  static TextBuilder decoded;
  decoded.clear();
  TryNesting nesting;
  std::string_view operations = block.text;
  while (!operations.empty()) {
    decodeOperation(operations, nesting, decoded);
  }
  if (decoded.text().size() <= block.text.capacity()) {
    block.text.assign(decoded.text());
  } else {
    block.text = std::string(decoded.text());
  }
  block.decoded = true;
}

} // namespace morvane
