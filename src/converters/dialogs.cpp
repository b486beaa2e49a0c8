// The dialogs converter. A dialog line, token by token: the dialog id
// (input state, ":", output state), the partner word, a number that is not
// read, the condition block, the text, a number that is not read, the
// consequence block, the voice-over (absent from a "version 1" file).
#include "converters/dialogs.h"

#include "modfile/messages.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"

#include <algorithm>

namespace morvane {

// clang-format off
const ModuleFrame kDialogsFrame = {
    "module_dialogs.py", "module_dialogs.py",
    "from header_common import *\r\n"
    "from header_dialogs import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_item_modifiers import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_party_templates import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "dialogs = [\r\n",
    MORVANE_STAR_BANNER("#*               New Dialog Begin                 *"),
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kNoVoiceOver = "NO_VOICEOVER";

// The names that partnerExpression writes, with their values, which the
// constants module of the names mode defines.
struct PartnerPiece {
  std::string_view name;
  std::string_view value;
};
constexpr PartnerPiece kPartnerPieces[] = {
    {"anyone", "4095"},
    {"repeat_for_factions", "4096"},
    {"repeat_for_parties", "8192"},
    {"repeat_for_troops", "12288"},
    {"repeat_for_100", "16384"},
    {"repeat_for_1000", "20480"},
    {"plyr", "65536"},
    {"party_tpl", "131072"},
    {"auto_proceed", "262144"},
    {"multi_line", "524288"},
};

// Notes with `flags` each named piece of `partner` that `noted`, one bit a
// piece, lacks.
void notePartnerPieces(std::string_view partner, const FlagWriter& flags,
                       std::uint32_t& noted) {
  if (!flags.words) {
    return;
  }
  std::size_t start = 0;
  while (start <= partner.size()) {
    const std::size_t bar = std::min(partner.find('|', start), partner.size());
    const std::string_view piece = partner.substr(start, bar - start);
    for (std::size_t i = 0; i < std::size(kPartnerPieces); ++i) {
      if (piece == kPartnerPieces[i].name && (noted >> i & 1) == 0) {
        flags.noteName(piece, kPartnerPieces[i].value);
        noted |= std::uint32_t{1} << i;
      }
    }
    start = bar + 1;
  }
}

bool hasVoiceOver(const DialogRecord& record) {
  return !record.voiceOver.empty() && record.voiceOver != kNoVoiceOver;
}

// Reads one dialog line; false when it lacks some of its fields. A line of
// the older format ends after the consequence block: it has no voice-over.
bool readDialog(std::span<const std::string_view> tokens,
                std::vector<std::string_view>& pieces, bool withVoiceOver,
                DialogRecord& record) {
  bool wellFormed = true;
  splitAt(tokens[0], ":", pieces);
  if (pieces.empty()) {
    wellFormed = false;
  } else {
    record.inputState = withoutUniquenessSuffix(dropLeadingBytes(pieces[0], 5));
  }
  if (pieces.size() == 2) {
    record.outputState = withoutUniquenessSuffix(pieces[1]);
  }
  if (tokens.size() > 1) {
    record.partner = tokens[1];
  }
  std::size_t k = 3;
  if (tokens.size() > 3) {
    const BlockRead conditions =
        readBlock(tokens.subspan(3), record.conditions);
    wellFormed = wellFormed && conditions.wellFormed;
    k += conditions.taken;
  }
  if (k < tokens.size()) {
    record.text = tokens[k];
  }
  const BlockRead consequences =
      readBlock(tokensFrom(tokens, k + 2), record.consequences);
  wellFormed = wellFormed && consequences.wellFormed;
  const std::size_t voiceOver = k + 2 + consequences.taken;
  if (!withVoiceOver) {
    record.voiceOver = kNoVoiceOver;
  } else if (voiceOver < tokens.size()) {
    record.voiceOver = tokens[voiceOver];
  } else {
    wellFormed = false;
  }
  return wellFormed;
}

void appendDialog(std::string& out, const DialogRecord& record) {
  out.push_back('[');
  out.append(record.partner).append(",\"").append(record.inputState);
  out.append("\",");
  appendBlock(out, record.conditions);
  out.append(",\r\n    \"").append(record.text).append("\",");
  if (!record.outputState.empty()) {
    out.push_back('"');
    out.append(record.outputState).append("\",");
  }
  appendBlock(out, record.consequences);
  if (hasVoiceOver(record)) {
    out.append(",\"").append(record.voiceOver).push_back('"');
  }
  out.append("],\r\n");
}

} // namespace

std::string_view withoutUniquenessSuffix(std::string_view piece) {
  std::size_t end = piece.size();
  while (end > 0 && piece[end - 1] >= '0' && piece[end - 1] <= '9') {
    --end;
  }
  if (end < piece.size() && end > 0 && piece[end - 1] == '.') {
    return piece.substr(0, end - 1);
  }
  return piece;
}

std::string partnerExpression(std::uint32_t word) {
  std::string expression;
  auto addIf = [&](bool test, std::string_view piece) {
    if (test) {
      expression.append(piece).push_back('|');
    }
  };
  addIf((word & 0x20000) != 0, "party_tpl");
  if ((word & 0xfff) == 0xfff) {
    expression.append("anyone|");
  } else {
    appendUnsigned(expression, word & 0xfff);
    expression.push_back('|');
  }
  addIf((word & 0x1000) != 0, "repeat_for_factions");
  addIf((word & 0x2000) != 0, "repeat_for_parties");
  addIf((word & 0x3000) == 0x3000, "repeat_for_troops");
  addIf((word & 0x4000) != 0, "repeat_for_100");
  addIf((word & 0x5000) == 0x5000, "repeat_for_1000");
  // The bit has no name in the module system's headers; written as a number
  // it keeps its place in the word.
  addIf((word & 0x8000) != 0, "0x8000");
  addIf((word & 0x10000) != 0, "plyr");
  addIf((word & 0x40000) != 0, "auto_proceed");
  addIf((word & 0x80000) != 0, "multi_line");
  if ((word >> 20) != 0) {
    expression.append("other(");
    appendUnsigned(expression, word >> 20);
    expression.push_back(')');
  }
  if (!expression.empty() && expression.back() == '|') {
    expression.pop_back();
  }
  return expression;
}

LoadStatus loadDialogsText(std::string_view text, Console& console,
                           std::vector<DialogRecord>& dialogs,
                           unsigned threads) {
  printLoading(console, kDialogsFile);
  LineReader header(text);
  if (!skipHeaderLines(header)) {
    printFormatError(console, kDialogsFile);
    return LoadStatus::Ended;
  }
  const bool withVoiceOver = formatVersion(text) != "1";
  // A dialog is one line, so the lines after the header load in parts.
  const bool whole = loadLinesInParts(
      header.rest(), header.lineNumber(), 1, threads, console, dialogs,
      [&](LineReader& lines, std::span<DialogRecord> places, Console& out) {
        std::string scratch;
        std::vector<std::string_view> tokens;
        std::vector<std::string_view> pieces;
        std::string_view line;
        std::size_t at = 0;
        while (lines.next(line)) {
          const std::string_view cleaned = cleanLine(line, scratch);
          if (cleaned.empty()) {
            break; // the dialogs end here, without "完成"
          }
          splitAt(cleaned, " ", tokens);
          DialogRecord& record = places[at++];
          if (!readDialog(tokens, pieces, withVoiceOver, record)) {
            warnMalformedLine(out, kDialogsFile, lines.lineNumber());
          }
          if (hasVoiceOver(record)) {
            out.out(kVoiceOverNotice);
            out.out("\n");
          }
        }
        return at;
      });
  if (whole) {
    printDone(console);
  }
  return LoadStatus::Loaded;
}

void decodeDialogs(std::span<DialogRecord> dialogs, Decoder& decoder) {
  for (DialogRecord& record : dialogs) {
    const auto word = static_cast<std::uint32_t>(
        static_cast<std::uint64_t>(parseInt64(record.partner)));
    record.partner = partnerExpression(word);
    decoder.decodeBlock(record.conditions);
    decoder.decodeBlock(record.consequences);
  }
}

bool writeDialogs(OutputFolder& folder,
                  const std::vector<DialogRecord>& dialogs,
                  const FlagWriter& flags, Console& console) {
  return writeModuleFile(
      folder, kDialogsFrame, console, dialogs.size(),
      [&, noted = std::uint32_t{0}](std::string& out, std::size_t i) mutable {
        notePartnerPieces(dialogs[i].partner, flags, noted);
        appendDialog(out, dialogs[i]);
      });
}

} // namespace morvane
