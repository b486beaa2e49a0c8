// The game-menus converter. A menu takes two lines: the menu line (id,
// number, two texts, block) and the options line, which holds every option
// after " mno_": id, condition block, text, consequence block, closing text.
#include "converters/game_menus.h"

#include "modfile/messages.h"
#include "modfile/module_frame.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"
#include "operations/dataprocess.h"
#include "operations/name_lists.h"
#include "platform/console.h"

namespace morvane {

std::vector<MenuRecord> gameMenuList;

namespace {

// Fills a menu from its cleaned menu line; false when the line lacks a field.
bool readMenuLine(std::string_view line, std::vector<std::string_view>& tokens,
                  MenuRecord& record) {
  splitAt(line, " ", tokens);
  record.id = dropLeadingBytes(tokens[0], 5);
  record.numberText = tokenAt(tokens, 1);
  record.firstText = tokenAt(tokens, 2);
  record.secondText = tokenAt(tokens, 3);
  return readBlock(tokensFrom(tokens, 4), record.block).wellFormed;
}

// Fills an option from its cleaned piece; false when the piece lacks a field.
bool readOption(std::string_view piece, std::vector<std::string_view>& tokens,
                MenuOptionRecord& option) {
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

void appendMenus(std::string& out) {
  for (const MenuRecord& record : gameMenuList) {
    out.append(kGameMenusFrame.banner);
    out.append("(\"").append(record.id).append("\",");
    appendUnquoted(out, record.numberText);
    out.append(",\r\n\"").append(record.firstText).append("\",\r\n\"");
    out.append(record.secondText).append("\",");
    writeBlock(out, record.block);
    out.append(",\r\n  [ #Option List Begin\r\n");
    for (const MenuOptionRecord& option : record.options) {
      out.append("\t(\"").append(option.id).append("\",");
      writeBlock(out, option.conditions);
      out.append(",\r\n\t\"").append(option.text).append("\",");
      writeBlock(out, option.consequences);
      if (option.closingText != ".") {
        out.append(",\"").append(option.closingText).push_back('"');
      }
      out.append("),\r\n");
    }
    out.append("  ]),\r\n");
  }
}

} // namespace

std::size_t menuCount() {
  return gameMenuList.size();
}
std::string_view menuId(std::size_t index) {
  return gameMenuList[index].id;
}

LoadStatus loadGameMenus() {
  return loadModuleFile(kMenusFile, loadGameMenusText);
}

LoadStatus loadGameMenusText(std::string_view text) {
  printLoading(kMenusFile);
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
    MenuRecord record;
    if (!readMenuLine(menuLine, tokens, record)) {
      warnMalformedLine(kMenusFile, lines.lineNumber());
    }
    std::string_view optionsLine;
    if (!lines.next(optionsLine)) {
      gameMenuList.push_back(std::move(record));
      break;
    }
    if (optionsLine.starts_with("menu_")) {
      // A hand-edited file lost this menu's options line: the line is the
      // next menu, and this menu has no options.
      gameMenuList.push_back(std::move(record));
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
        writeOut(kEmptyMenuOption);
        writeOut("\n");
        return LoadStatus::Ended;
      }
      MenuOptionRecord option;
      if (!readOption(cleaned, tokens, option) && !lineWarned) {
        warnMalformedLine(kMenusFile, lines.lineNumber());
        lineWarned = true;
      }
      record.options.push_back(std::move(option));
    }
    gameMenuList.push_back(std::move(record));
    haveLine = lines.next(line);
  }
  printDone();
  return LoadStatus::Loaded;
}

void decodeGameMenus() {
  for (MenuRecord& record : gameMenuList) {
    decodeBlock(record.block);
    for (MenuOptionRecord& option : record.options) {
      decodeBlock(option.conditions);
      decodeBlock(option.consequences);
    }
  }
}

bool writeGameMenus(const std::filesystem::path& folder) {
  return writeModuleFile(folder, kGameMenusFrame, appendMenus);
}

} // namespace morvane
