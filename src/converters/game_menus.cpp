// The game menus converter. A game menu takes two lines: the menu line (id,
// number, two texts, block) and the options line, which holds every option
// after " mno_": id, condition block, text, consequence block, closing text.
#include "converters/game_menus.h"

#include "modfile/messages.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"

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
bool readMenuLine(std::string_view line, std::vector<std::string_view>& tokens,
                  GameMenuRecord& record) {
  splitAt(line, " ", tokens);
  record.id = dropLeadingBytes(tokens[0], 5);
  record.numberText = tokenAt(tokens, 1);
  record.firstText = tokenAt(tokens, 2);
  record.secondText = tokenAt(tokens, 3);
  return readBlock(tokensFrom(tokens, 4), record.block).wellFormed;
}

// Fills an option from its cleaned piece; false when the piece lacks a field.
bool readOption(std::string_view piece, std::vector<std::string_view>& tokens,
                GameMenuOptionRecord& option) {
  splitAt(piece, " ", tokens);
  option.id = tokens[0];
  const BlockRead conditions =
      readBlock(tokensFrom(tokens, 1), option.conditions);
  const std::size_t textAt = 1 + conditions.taken;
  option.text = tokenAt(tokens, textAt);
  const BlockRead consequences =
      readBlock(tokensFrom(tokens, textAt + 1), option.consequences);
  const std::size_t closingAt = textAt + 1 + consequences.taken;
  option.closingText = tokenAt(tokens, closingAt);
  return conditions.wellFormed && consequences.wellFormed &&
         closingAt < tokens.size();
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
  std::vector<std::string_view> tokens;
  std::vector<std::string_view> pieces;
  std::string_view line;
  bool haveLine = lines.next(line);
  while (haveLine) {
    const std::string_view menuLine = cleanLine(line, scratch);
    if (menuLine.empty()) {
      break;
    }
    GameMenuRecord record;
    if (!readMenuLine(menuLine, tokens, record)) {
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
    splitAt(optionsLine, " mno_", pieces);
    bool lineWarned = false;
    for (std::string_view piece : pieces) {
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
      if (!readOption(cleaned, tokens, option) && !lineWarned) {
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
