// Runs a module writer into a fresh temporary folder and hands back the file
// it wrote, after checking it with Python 3.
#ifndef SUPPORT_WRITTEN_MODULE_H_
#define SUPPORT_WRITTEN_MODULE_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// Calls `write` on a fresh temporary folder and returns the bytes of
/// `fileName` there. Records a test failure when the writer fails or the file
/// does not pass passesModuleCheck with `names` and `texts`.
std::string writtenModule(bool (*write)(const std::filesystem::path&),
                          std::string_view fileName, std::string_view names,
                          const std::vector<std::string>& texts = {});

} // namespace morvane

#endif // SUPPORT_WRITTEN_MODULE_H_
