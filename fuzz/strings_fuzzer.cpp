// Fuzzes "strings.txt": any bytes as the file, loaded and written (strings
// have no decoding step).
#include "converters/strings.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const morvane::fuzz::ModuleKind kKind = {
      morvane::loadStringsText, nullptr, morvane::writeStrings,
      "module_strings.py"};
  morvane::fuzz::runOneKind(kKind, data, size);
  return 0;
}
