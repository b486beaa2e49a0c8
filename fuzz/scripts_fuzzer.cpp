// Fuzzes "scripts.txt": any bytes as the file, loaded, decoded and written.
#include "converters/scripts.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const morvane::fuzz::ModuleKind kKind = {
      morvane::loadScriptsText, morvane::decodeScripts, morvane::writeScripts,
      "module_scripts.py"};
  morvane::fuzz::runOneKind(kKind, data, size);
  return 0;
}
