// Game menus: "menus.txt" to module_game_menus.py; covered by
// tests/converters/game_menus_test.cpp.
#ifndef CONVERTERS_GAME_MENUS_H_
#define CONVERTERS_GAME_MENUS_H_

#include "converters/flag_words.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "operations/operation_block.h"
#include "platform/console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kGameMenusFile = "menus.txt";

/// The frame of module_game_menus.py.
extern const ModuleFrame kGameMenusFrame;

struct GameMenuOptionRecord {
  std::string id; // token 0 of the option's piece, after " mno_"
  OperationBlock conditions;
  std::string text;
  OperationBlock consequences;
  std::string closingText; // not written when it is "."

  bool operator==(const GameMenuOptionRecord&) const = default;
};

struct GameMenuRecord {
  std::string id; // token 0 less its first five bytes ("menu_")
  std::string numberText;
  std::string firstText;
  std::string secondText;
  OperationBlock block;
  std::vector<GameMenuOptionRecord> options;

  bool operator==(const GameMenuRecord&) const = default;
};

/// Loads the text of a game menus file into `gameMenus`; Ended when an
/// option is empty.
[[nodiscard]] LoadStatus
loadGameMenusText(std::string_view text, Console& console,
                  std::vector<GameMenuRecord>& gameMenus);

/// Decodes every game menu's block and its options' blocks.
void decodeGameMenus(std::span<GameMenuRecord> gameMenus, Decoder& decoder);

/// Writes module_game_menus.py into `folder`; false when it failed.
bool writeGameMenus(OutputFolder& folder,
                    const std::vector<GameMenuRecord>& gameMenus,
                    const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_GAME_MENUS_H_
