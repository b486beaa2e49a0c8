// Fuzzes "troops.txt": any bytes as the file, loaded, decoded and written.
#include "converters/troops.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const morvane::fuzz::ModuleKind kKind = {
      morvane::loadTroopsText, morvane::decodeTroops, morvane::writeTroops,
      "module_troops.py"};
  morvane::fuzz::runOneKind(kKind, data, size);
  return 0;
}
