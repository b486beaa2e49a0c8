// Fuzzes "mission_templates.txt": any bytes as the file, loaded, decoded and
// written.
#include "converters/mission_templates.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const morvane::fuzz::ModuleKind kKind = {
      morvane::loadMissionTemplatesText, morvane::decodeMissionTemplates,
      morvane::writeMissionTemplates, "module_mission_templates.py"};
  morvane::fuzz::runOneKind(kKind, data, size);
  return 0;
}
