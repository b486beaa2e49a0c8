// The game menus converter. A game menu takes two lines: the menu line (id,
// number, two texts, block) and the options line, which holds every option
// after " mno_": id, condition block, text, consequence block, closing text.
#include "converters/game_menus.h"

#include "modfile/list_cursor.h"
#include "modfile/messages.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <algorithm>

namespace morvane {

// The progress text names the file module_menus.py.
// clang-format off
const ModuleFrame kGameMenusFrame = {
    "module_game_menus.py", "module_menus.py",
    "from header_game_menus import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_music import *\r\n"
    "from header_terrain_types import *\r\n\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "game_menus = [\r\n",
    MORVANE_STAR_BANNER("#*                New Menu Begin                  *"),
    "]\r\n"};
// clang-format on

namespace {

// Fills a game menu from its cleaned menu line; false when the line lacks a
// field.
bool readMenuLine(std::string_view line, GameMenuRecord& record) {
  TokenWalker tokens(line);
  std::string_view token;
  (void)tokens.next(token); // a cleaned line holds one
  record.id = dropLeadingBytes(token, 5);
  for (std::string* field :
       {&record.numberText, &record.firstText, &record.secondText}) {
    if (tokens.next(token)) {
      *field = token;
    }
  }
  return readBlock(tokens, record.block).wellFormed;
}

// Fills an option from its cleaned piece; false when the piece lacks a field.
bool readOption(std::string_view piece, GameMenuOptionRecord& option) {
  TokenWalker tokens(piece);
  std::string_view token;
  (void)tokens.next(token); // a cleaned piece holds one
  option.id = token;
  const BlockRead conditions = readBlock(tokens, option.conditions);
  if (tokens.next(token)) {
    option.text = token;
  }
  const BlockRead consequences = readBlock(tokens, option.consequences);
  const bool closed = tokens.next(token);
  if (closed) {
    option.closingText = token;
  }
  return conditions.wellFormed && consequences.wellFormed && closed;
}

// The next option piece of an options line: the text up to the next
// " mno_", pieces that are empty left out; false when none is left.
bool nextOptionPiece(std::string_view& rest, std::string_view& piece) {
  constexpr std::string_view kSeparator = " mno_";
  while (!rest.empty()) {
    const std::size_t found = rest.find(kSeparator);
    const std::size_t end = std::min(found, rest.size());
    piece = rest.substr(0, end);
    rest.remove_prefix(found == std::string_view::npos
                           ? rest.size()
                           : found + kSeparator.size());
    if (!piece.empty()) {
      return true;
    }
  }
  return false;
}

void appendGameMenu(std::string& out, const GameMenuRecord& record,
                    const FlagWriter& flags) {
  out.append("(\"").append(record.id).append("\",");
  flags.append(out, FlagGroup::MenuFlags, record.numberText);
  out.append(",\r\n\"").append(record.firstText).append("\",\r\n\"");
  out.append(record.secondText).append("\",");
  appendBlock(out, record.block);
  out.append(",\r\n  [ #Option List Begin\r\n");
  for (const GameMenuOptionRecord& option : record.options) {
    out.append("\t(\"").append(option.id).append("\",");
    appendBlock(out, option.conditions);
    out.append(",\r\n\t\"").append(option.text).append("\",");
    appendBlock(out, option.consequences);
    if (option.closingText != ".") {
      out.append(",\"").append(option.closingText).push_back('"');
    }
    out.append("),\r\n");
  }
  out.append("  ]),\r\n");
}

} // namespace

LoadStatus loadGameMenusText(std::string_view text, Console& console,
                             std::vector<GameMenuRecord>& gameMenus) {
  printLoading(console, kGameMenusFile);
  LineReader lines(text);
  // Missing header lines leave nothing to read; no message.
  (void)skipHeaderLines(lines);
  std::string scratch;
  std::string_view line;
  bool haveLine = lines.next(line);
  while (haveLine) {
    const std::string_view menuLine = cleanLine(line, scratch);
    if (menuLine.empty()) {
      break;
    }
    GameMenuRecord record;
    if (!readMenuLine(menuLine, record)) {
      warnMalformedLine(console, kGameMenusFile, lines.lineNumber());
    }
    std::string_view optionsLine;
    if (!lines.next(optionsLine)) {
      gameMenus.push_back(std::move(record));
      break;
    }
    if (optionsLine.starts_with("menu_")) {
      // A hand-edited file lost this menu's options line: the line is the
      // next menu, and this menu has no options.
      gameMenus.push_back(std::move(record));
      line = optionsLine;
      continue;
    }
    bool lineWarned = false;
    for (std::string_view piece; nextOptionPiece(optionsLine, piece);) {
      // Only a trailing blank goes: an editor that strips trailing blanks
      // must not cost the last option its closing text.
      if (piece.back() == ' ') {
        piece.remove_suffix(1);
      }
      const std::string_view cleaned = cleanLine(piece, scratch);
      if (cleaned.empty()) {
        console.out(kEmptyMenuOption);
        console.out("\n");
        return LoadStatus::Ended;
      }
      GameMenuOptionRecord option;
      if (!readOption(cleaned, option) && !lineWarned) {
        warnMalformedLine(console, kGameMenusFile, lines.lineNumber());
        lineWarned = true;
      }
      record.options.push_back(std::move(option));
    }
    gameMenus.push_back(std::move(record));
    haveLine = lines.next(line);
  }
  printDone(console);
  return LoadStatus::Loaded;
}

void decodeGameMenus(std::span<GameMenuRecord> gameMenus, Decoder& decoder) {
  for (GameMenuRecord& record : gameMenus) {
    decoder.decodeBlock(record.block);
    for (GameMenuOptionRecord& option : record.options) {
      decoder.decodeBlock(option.conditions);
      decoder.decodeBlock(option.consequences);
    }
  }
}

bool writeGameMenus(OutputFolder& folder,
                    const std::vector<GameMenuRecord>& gameMenus,
                    const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kGameMenusFrame, console, gameMenus.size(),
                         [&](std::string& out, std::size_t i) {
                           appendGameMenu(out, gameMenus[i], flags);
                         });
}

} // namespace morvane
