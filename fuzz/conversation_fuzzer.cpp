// Fuzzes "conversation.txt": any bytes as the file, loaded, decoded and
// written.
#include "converters/dialogs.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const morvane::fuzz::ModuleKind kKind = {
      morvane::loadDialogsText, morvane::decodeDialogs, morvane::writeDialogs,
      "module_dialogs.py"};
  morvane::fuzz::runOneKind(kKind, data, size);
  return 0;
}
