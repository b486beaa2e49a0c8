// Fuzzes "triggers.txt": any bytes as the file, loaded, decoded and written.
#include <cstddef>
#include <cstdint>

#include "converters/triggers.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const morvane::fuzz::ModuleKind kKind = {
      morvane::loadTriggersText, morvane::decodeTriggers, morvane::writeTriggers, "module_triggers.py"};
  morvane::fuzz::runOneKind(kKind, data, size);
  return 0;
}
