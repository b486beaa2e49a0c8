// Checks a generated module file with Python 3, through check_module.py.
#ifndef SUPPORT_MODULE_CHECK_H_
#define SUPPORT_MODULE_CHECK_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// True when the module file at `module` compiles as Python 3, uses no names
/// but those in `names` (separated by commas) and no attributes, and holds
/// each of `texts` as the whole value of a string literal. The faults are
/// printed to the error stream.
bool passesModuleCheck(const std::filesystem::path& module,
                       std::string_view names,
                       const std::vector<std::string>& texts = {});

} // namespace morvane

#endif // SUPPORT_MODULE_CHECK_H_
