// Scripts: "scripts.txt" to module_scripts.py; covered by
// tests/converters/scripts_test.cpp.
#ifndef CONVERTERS_SCRIPTS_H_
#define CONVERTERS_SCRIPTS_H_

#include "modfile/module_text.h"
#include "operations/operation_block.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kScriptsFile = "scripts.txt";

struct ScriptRecord {
  std::string name; // token 0 of the name line
  OperationBlock block;

  bool operator==(const ScriptRecord&) const = default;
};

extern std::vector<ScriptRecord> scriptList;

/// Loads "scripts.txt" of the working folder into scriptList.
[[nodiscard]] LoadStatus loadScripts();

/// Loads the text of a scripts file into scriptList; Ended when it is too
/// short for its header lines.
[[nodiscard]] LoadStatus loadScriptsText(std::string_view text);

/// Decodes every script's block.
void decodeScripts();

/// Writes module_scripts.py into `folder`; false when it failed.
bool writeScripts(const std::filesystem::path& folder);

} // namespace morvane

#endif // CONVERTERS_SCRIPTS_H_
