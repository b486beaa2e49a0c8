// Fuzzes "menus.txt": any bytes as the file, loaded, decoded and written.
#include "converters/game_menus.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const morvane::fuzz::ModuleKind kKind = {
      morvane::loadGameMenusText, morvane::decodeGameMenus,
      morvane::writeGameMenus, "module_game_menus.py"};
  morvane::fuzz::runOneKind(kKind, data, size);
  return 0;
}
