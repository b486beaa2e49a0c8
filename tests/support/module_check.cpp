#include "support/module_check.h"

#include <cstdlib>
#include <fstream>

namespace morvane {

bool passesModuleCheck(const std::filesystem::path& module,
                       std::string_view names,
                       const std::vector<std::string>& texts) {
  // The texts go through a file as hex digits, so that no byte of them meets
  // the shell.
  std::filesystem::path textsPath = module;
  textsPath += ".texts";
  {
    static constexpr char kHex[] = "0123456789abcdef";
    std::ofstream textsFile(textsPath, std::ios::binary);
    for (const std::string& text : texts) {
      for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        textsFile << kHex[value >> 4] << kHex[value & 15];
      }
      textsFile << '\n';
    }
  }
  std::string command = "\"" MORVANE_PYTHON "\" \"" MORVANE_MODULE_CHECK "\" ";
  command.append("\"").append(module.string()).append("\" \"");
  command.append(names).append("\" \"").append(textsPath.string()).append("\"");
  const int status = std::system(command.c_str());
  std::filesystem::remove(textsPath);
  return status == 0;
}

} // namespace morvane
