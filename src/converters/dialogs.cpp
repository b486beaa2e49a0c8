// The dialogs converter. A dialog line, token by token: the dialog id
// (input state, ":", output state), the partner word, a number that is not
// read, the condition block, the text, a number that is not read, the
// consequence block, the voice-over (absent from a "version 1" file).
#include "converters/dialogs.h"

#include "modfile/list_cursor.h"
#include "modfile/messages.h"
#include "modfile/number_text.h"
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

// An empty voice-over and the NO_VOICEOVER word both count as none, so neither is written out or
// announced.
bool hasVoiceOver(const DialogRecord& record) {
  return !record.voiceOver.empty() && record.voiceOver != kNoVoiceOver;
}

// The pieces of a dialog id between ":"s, empty ones left out: the first
// two, and whether there are exactly two.
struct IdPieces {
  std::size_t count = 0; // up to 3: more than two are as many as three
  std::string_view first;
  std::string_view second;
};

IdPieces idPieces(std::string_view id) {
  IdPieces pieces;
  std::size_t start = 0;
  while (start <= id.size() && pieces.count < 3) {
    const std::size_t end = std::min(id.find(':', start), id.size());
    if (end > start) {
      const std::string_view piece = id.substr(start, end - start);
      if (pieces.count == 0) {
        pieces.first = piece;
      } else if (pieces.count == 1) {
        pieces.second = piece;
      }
      ++pieces.count;
    }
    start = end + 1;
  }
  return pieces;
}

// Reads one cleaned dialog line; false when it lacks some of its fields. A
// line of the older format ends after the consequence block: it has no
// voice-over.
bool readDialog(std::string_view line, bool withVoiceOver,
                DialogRecord& record) {
  TokenWalker tokens(line);
  std::string_view token;
  (void)tokens.next(token); // a cleaned line holds one
  bool wellFormed = true;
  const IdPieces pieces = idPieces(token);
  if (pieces.count == 0) {
    wellFormed = false;
  } else {
    record.inputState =
        withoutUniquenessSuffix(dropLeadingBytes(pieces.first, 5));
  }
  if (pieces.count == 2) {
    record.outputState = withoutUniquenessSuffix(pieces.second);
  }
  if (tokens.next(token)) {
    record.partner = token;
  }
  (void)tokens.next(token); // a number that is not read
  if (!tokens.atEnd()) {
    wellFormed = readBlock(tokens, record.conditions).wellFormed && wellFormed;
  }
  if (tokens.next(token)) {
    record.text = token;
  }
  (void)tokens.next(token); // a number that is not read
  wellFormed = readBlock(tokens, record.consequences).wellFormed && wellFormed;
  if (!withVoiceOver) {
    record.voiceOver = kNoVoiceOver;
  } else if (tokens.next(token)) {
    record.voiceOver = token;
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

// Drops one trailing dot with digits: "start.12" gives "start" and "a.1.2" gives "a.1". Without a
// dot before the digits, as in "town2", or without digits after the dot, the piece comes back
// whole. The result is a view into `piece`.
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

// Spells the partner word as names joined by "|", each piece adding its own bar. For example,
// 69631 is 0x10fff: the low twelve bits are all set and so is 0x10000, which gives "anyone|plyr".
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
  // This needs both bits, and the single-bit names are written as well: 0x3000 gives
  // "0|repeat_for_factions|repeat_for_parties|repeat_for_troops".
  addIf((word & 0x3000) == 0x3000, "repeat_for_troops");
  addIf((word & 0x4000) != 0, "repeat_for_100");
  addIf((word & 0x5000) == 0x5000, "repeat_for_1000");
  // The bit has no name in the module system's headers; written as a number
  // it keeps its place in the word.
  addIf((word & 0x8000) != 0, "0x8000");
  addIf((word & 0x10000) != 0, "plyr");
  addIf((word & 0x40000) != 0, "auto_proceed");
  addIf((word & 0x80000) != 0, "multi_line");
  // The top twelve bits are one number, not flags: 0x300fff ends in "other(3)".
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
        std::string_view line;
        std::size_t at = 0;
        while (lines.next(line)) {
          const std::string_view cleaned = cleanLine(line, scratch);
          if (cleaned.empty()) {
            break; // the dialogs end here, without "完成"
          }
          DialogRecord& record = places[at++];
          if (!readDialog(cleaned, withVoiceOver, record)) {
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
    // Converting through unsigned types keeps the low 32 bits, so -1 becomes 0xffffffff. The text
    // is replaced by the expression just below, so a record can be decoded only once.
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
