// Operand and opcode decoding, with the reports for unknown opcodes and
// record indexes outside their lists, and the naming of plain numbers by
// their operand position.
#include "operations/dataprocess.h"

#include "modfile/messages.h"
#include "modfile/number_text.h"
#include "operations/opcode_table.h"

#include <span>
#include <string>
#include <vector>

namespace morvane {

// clang-format off
const std::array<TagForm, kTagCount> kTagForms = {{
    {"", "", 0},                                 // 0: a plain value
    {"reg", "", 0},                              // 1: a register
    {"VAR+", "\"$", 0},                          // 2: a global variable
    {"STRING+", "\"str_", 561},                  // 3
    {"ITEM+", "\"itm_", 0},                      // 4
    {"TROOP+", "\"trp_", 565},                   // 5
    {"FACTION+", "\"fac_", 0},                   // 6
    {"QUEST+", "\"qst_", 0},                     // 7
    {"PARTY_TPL+", "\"pt_", 0},                  // 8
    {"PARTY+", "\"p_", 0},                       // 9
    {"SCENE+", "\"scn_", 0},                     // 10
    {"MISSION_TPL+", "\"mt_", 589},              // 11
    {"MENU+", "\"mnu_", 593},                    // 12
    {"SCRIPT+", "\"script_", 597},               // 13
    {"PARTICLE_SYS+", "\"psys_", 0},             // 14
    {"SCENE_PROP+", "\"spr_", 0},                // 15
    {"SOUND+", "\"snd_", 0},                     // 16
    {"\":local_", "", 0},                        // 17: a local, closed by a quote
    {"MICON+", "\"icon_", 0},                    // 18
    {"SKILL+", "\"skl_", 0},                     // 19
    {"MESH+", "\"mesh_", 0},                     // 20
    {"PRESENTATION+", "\"prsnt_", 0},            // 21
    {"QSTR+", "\"@", 0},                         // 22: a quick string's text
    {"MUSIC+", "\"track_", 0},                  // 23: ids that music.txt gives
    {"TABLEAU+", "\"tableau_", 0},               // 24
    {"ACTION+", "\"anim_", 0},                   // 25
    {"END_UNRECOGNIZED+", "", 0},                // 26
}};
// clang-format on

namespace {

std::int64_t signedIndexField(std::uint64_t value) {
  const std::uint64_t field = value & kIndexMask;
  return (field & kIndexSignBit) != 0
             ? static_cast<std::int64_t>(field | ~kIndexMask)
             : static_cast<std::int64_t>(field);
}

void appendValue(TextBuilder& out, std::int64_t value) {
  out.commit(writeDecimal(out.room(kMaxDecimalSize), value));
}

} // namespace

void Decoder::reportIndexOutOfRange(int reportLine, std::int64_t index) {
  console_->out(kIndexOutOfRange);
  console_->out("\n");
  std::string number;
  console_->err(kSubscriptError);
  console_->err("\n");
  console_->err(kSubscriptLine);
  appendDecimal(number, reportLine);
  console_->err(number);
  console_->err("\n");
  console_->err(kSubscriptFile);
  console_->err("\n");
  console_->err(kSubscriptValue);
  number.clear();
  appendDecimal(number, index);
  number.push_back('\n');
  console_->err(number);
  console_->waitForKey();
}

void Decoder::appendOpcode(TextBuilder& out, std::int64_t value) {
  const auto low =
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
  const std::string_view name = opcodeName(low & kOpcodeMask);
  if (name.empty()) {
    std::string number;
    appendDecimal(number, value);
    console_->out(kUnknownOpcode);
    console_->out(number);
    appendValue(out, value);
    return;
  }
  constexpr std::string_view kNegate = "neg|";
  constexpr std::string_view kThisOrNext = "this_or_next|";
  const std::uint32_t number = low & kOpcodeMask;
  if (number >= usedOpcodes_.size()) {
    usedOpcodes_.resize(number + 1);
  }
  usedOpcodes_[number] = true;
  char* text = out.room(kNegate.size() + kThisOrNext.size() + name.size());
  if ((low & kNegateFlag) != 0) {
    text = copyText(text, kNegate);
    usedNegate_ = true;
  }
  if ((low & kThisOrNextFlag) != 0) {
    text = copyText(text, kThisOrNext);
    usedThisOrNext_ = true;
  }
  out.commit(copyText(text, name));
}

void Decoder::appendOperand(TextBuilder& out, std::int64_t value) {
  const auto bits = static_cast<std::uint64_t>(value);
  const std::uint64_t tag = (bits >> kTagShift) & kTagMask;
  if (value < 0 || tag == 0 || tag > kHighestTag) {
    appendValue(out, value);
    return;
  }
  const TagForm& form = kTagForms[tag];
  const NameList& list = names_[tag];
  if (list.filled) {
    const NameTable& table = list.table();
    const std::size_t index = static_cast<std::uint32_t>(bits);
    std::string_view name;
    if (index < table.size() &&
        (list.numbered.empty() || !list.numbered[index]) &&
        table.find(index, name)) {
      char* text = out.room(form.named.size() + name.size() + 1);
      text = copyText(copyText(text, form.named), name);
      *text++ = '"';
      out.commit(text);
      return;
    }
    if (index >= table.size() && form.reportLine != 0) {
      reportIndexOutOfRange(form.reportLine, signedIndexField(bits));
      appendValue(out, value);
      return;
    }
  }
  // A numbered form: the prefix (at most 18 bytes), the signed index field
  // and, for a local, the closing quote.
  const std::int64_t index = signedIndexField(bits);
  if (tag == static_cast<std::uint64_t>(OperandTag::Register) && index >= 0) {
    if (index <= kHighestNamedRegister) {
      namedRegisters_.set(static_cast<std::size_t>(index));
    } else if (index == kRegisterNamedToo) {
      namedRegisters_.set(kHighestNamedRegister + 2);
    } else {
      highRegisters_.insert(index);
    }
  }
  char* text = out.room(form.numbered.size() + kMaxDecimalSize + 1);
  text = writeDecimal(copyText(text, form.numbered), index);
  if (tag == static_cast<std::uint64_t>(OperandTag::Local)) {
    *text++ = '"';
  }
  out.commit(text);
}

bool Decoder::appendBareName(TextBuilder& out, PositionKind kind,
                             std::int64_t value) {
  // Only a plain number: negative words and tagged ones keep their forms.
  if (kind.tag == OperandTag::Plain || value < 0 ||
      (static_cast<std::uint64_t>(value) >> kTagShift) != 0 ||
      (value == 0 && kind.zeroMeansNone)) {
    return false;
  }
  const auto tag = static_cast<std::size_t>(kind.tag);
  const std::vector<std::string_view>& bareNames = names_[tag].bareNames;
  const auto index = static_cast<std::uint64_t>(value);
  if (index >= bareNames.size() || bareNames[index].empty()) {
    return false;
  }
  const std::string_view name = bareNames[index];
  out.commit(copyText(out.room(name.size()), name));
  bareNamedTags_.set(tag);
  return true;
}

void Decoder::appendOperandsByPosition(std::string_view& operands,
                                       std::int32_t operandCount,
                                       std::uint32_t opcode, TextBuilder& out) {
  std::span<const PositionKind> kinds = operandKinds(opcode);
  for (std::int32_t position = 0; position < operandCount; ++position) {
    out.commit(copyText(out.room(1), ","));
    const std::int64_t value = takeInt64(operands);
    if (!appendBareName(out, kindAt(kinds, static_cast<std::size_t>(position)),
                        value)) {
      appendOperand(out, value);
    }
    // The script that call_script names gives the kinds of the operands
    // after it, its parameters.
    if (opcode == kCallScript && position == 0) {
      const std::vector<std::span<const PositionKind>>& scripts =
          positional_->scriptParameters;
      kinds = value >= 0 && static_cast<std::uint64_t>(value) < scripts.size()
                  ? scripts[static_cast<std::size_t>(value)]
                  : std::span<const PositionKind>();
    }
  }
}

void Decoder::decodeOperation(std::string_view& operations, TryNesting& nesting,
                              TextBuilder& out) {
  // The opcode's text decides the statement's tabs, so it is decoded into a
  // scratch text of its own first.
  opcode_.clear();
  const std::int64_t opcodeWord = takeInt64(operations);
  appendOpcode(opcode_, opcodeWord);
  appendStatementStart(out, nesting, opcode_.text());
  // Nearly every operand count is one digit and a blank.
  std::int32_t operandCount = 0;
  if (operations.size() >= 2 && operations[0] >= '0' && operations[0] <= '9' &&
      operations[1] == ' ') {
    operandCount = operations[0] - '0';
    operations.remove_prefix(2);
  } else {
    operandCount = parseInt32(takeElement(operations));
  }
  if (positional_ != nullptr) {
    const auto low =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(opcodeWord));
    appendOperandsByPosition(operations, operandCount, low & kOpcodeMask, out);
  } else {
    for (std::int32_t i = operandCount; i > 0; --i) {
      out.commit(copyText(out.room(1), ","));
      appendOperand(out, takeInt64(operations));
    }
  }
  appendStatementEnd(out);
}

void Decoder::appendStatements(std::string_view operations, TextBuilder& out) {
  TryNesting nesting;
  while (!operations.empty()) {
    decodeOperation(operations, nesting, out);
  }
}

bool Decoder::keeps(std::size_t bytes) {
  if (bytes <= room_) {
    room_ -= bytes;
    return true;
  }
  const std::size_t asked = std::max(bytes, decoding_->roomAsked());
  if (decoding_->keeps(asked)) {
    room_ += asked - bytes;
    return true;
  }
  // The budget is spent: this block and every later one are decoded again
  // as they are written.
  return false;
}

void Decoder::decodeBlock(OperationBlock& block) {
  if (block.count <= 0) {
    return;
  }
  // Decoded into a scratch text whose storage stays from block to block;
  // the block then takes a copy, in its own storage when the text fits, else
  // in storage of the exact size. readBlock stops at the count, so every
  // operation is decoded.
  decoded_.clear();
  appendStatements(block.text, decoded_);
  if (decoding_ != nullptr && !keeps(decoded_.text().size())) {
    block.decodedWith = decoding_;
    return;
  }
  if (decoded_.text().size() <= block.text.capacity()) {
    block.text.assign(decoded_.text());
  } else {
    block.text = std::string(decoded_.text());
  }
  block.decoded = true;
}

void BlockDecoding::appendStatements(const OperationBlock& block,
                                     std::string& out) const {
  // Handed on a few kilobytes at a time, so that a long block is held once,
  // in the output.
  constexpr std::size_t kHandedOn = std::size_t{1} << 14;
  Console unheard;
  Decoder decoder(names_, unheard, positional_);
  TextBuilder statements;
  TryNesting nesting;
  std::string_view operations = block.text;
  while (!operations.empty()) {
    decoder.decodeOperation(operations, nesting, statements);
    if (statements.text().size() >= kHandedOn) {
      out.append(statements.text());
      statements.clear();
    }
  }
  out.append(statements.text());
}

} // namespace morvane
