// Scripts: "scripts.txt" to module_scripts.py; covered by
// tests/converters/scripts_test.cpp.
#ifndef CONVERTERS_SCRIPTS_H_
#define CONVERTERS_SCRIPTS_H_

#include "modfile/line_parts.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "operations/operation_block.h"
#include "platform/console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kScriptsFile = "scripts.txt";

/// The frame of module_scripts.py.
extern const ModuleFrame kScriptsFrame;

struct ScriptRecord {
  std::string name; // token 0 of the name line
  OperationBlock block;

  bool operator==(const ScriptRecord&) const = default;
};

/// Loads the text of a scripts file into `scripts`, in parts side by side
/// on `threads` threads; Ended when it is too short for its header lines.
[[nodiscard]] LoadStatus loadScriptsText(std::string_view text,
                                         Console& console,
                                         std::vector<ScriptRecord>& scripts,
                                         unsigned threads = 1);

/// Decodes every script's block.
void decodeScripts(std::span<ScriptRecord> scripts, Decoder& decoder);

/// Writes module_scripts.py into `folder`; false when it failed.
bool writeScripts(OutputFolder& folder,
                  const std::vector<ScriptRecord>& scripts, Console& console);

} // namespace morvane

#endif // CONVERTERS_SCRIPTS_H_
