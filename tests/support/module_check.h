// Checks a generated module file with Python 3, through module_checker.py,
// and evaluates one.
#ifndef SUPPORT_MODULE_CHECK_H_
#define SUPPORT_MODULE_CHECK_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// What is wrong with the module file at `module`, one fault a line; empty
/// when it compiles as Python 3, holds nothing but data, uses no names but
/// those in `names` (separated by commas) and no attributes, and holds each
/// of `texts` as the whole value of a string literal.
std::string moduleCheckFaults(const std::filesystem::path& module,
                              std::string_view names,
                              const std::vector<std::string>& texts = {});

/// The repr that Python 3 gives of `expression` (no tab or line break)
/// evaluated after the module file at `module` runs, each module that it
/// star-imports taken from the file of that name beside it (empty where
/// there is none); or "error: " and what went wrong.
std::string moduleEvaluation(const std::filesystem::path& module,
                             std::string_view expression);

} // namespace morvane

#endif // SUPPORT_MODULE_CHECK_H_
