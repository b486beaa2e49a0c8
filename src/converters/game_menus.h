// Game menus: "menus.txt" to module_game_menus.py; covered by
// tests/converters/game_menus_test.cpp.
#ifndef CONVERTERS_GAME_MENUS_H_
#define CONVERTERS_GAME_MENUS_H_

#include "modfile/module_text.h"
#include "operations/operation_block.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kMenusFile = "menus.txt";

struct MenuOptionRecord {
  std::string id; // token 0 of the option's piece, after " mno_"
  OperationBlock conditions;
  std::string text;
  OperationBlock consequences;
  std::string closingText; // not written when it is "."

  bool operator==(const MenuOptionRecord&) const = default;
};

struct MenuRecord {
  std::string id; // token 0 less its first five bytes ("menu_")
  std::string numberText;
  std::string firstText;
  std::string secondText;
  OperationBlock block;
  std::vector<MenuOptionRecord> options;

  bool operator==(const MenuRecord&) const = default;
};

extern std::vector<MenuRecord> gameMenuList;

/// Loads "menus.txt" of the working folder into gameMenuList.
[[nodiscard]] LoadStatus loadGameMenus();

/// Loads the text of a menus file; Ended when an option is empty.
[[nodiscard]] LoadStatus loadGameMenusText(std::string_view text);

/// Decodes every menu's block and its options' blocks.
void decodeGameMenus();

/// Writes module_game_menus.py into `folder`; false when it failed.
bool writeGameMenus(const std::filesystem::path& folder);

} // namespace morvane

#endif // CONVERTERS_GAME_MENUS_H_
