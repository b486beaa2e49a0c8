// Runs a module writer into a fresh temporary folder and hands back the file
// it wrote, after checking it with Python 3.
#ifndef SUPPORT_WRITTEN_MODULE_H_
#define SUPPORT_WRITTEN_MODULE_H_

#include "converters/file_kinds.h"
#include "modfile/module_frame.h"
#include "platform/console.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// A writer of one module file into a folder, printing on a console.
using ModuleWriter = std::function<bool(OutputFolder&, Console&)>;

/// Calls `write` on a fresh temporary folder and returns the bytes of
/// `fileName` there. Records a test failure when the writer fails or the file
/// has faults by moduleCheckFaults with `names` and `texts`.
std::string writtenModule(const ModuleWriter& write, Console& console,
                          std::string_view fileName, std::string_view names,
                          const std::vector<std::string>& texts = {});

/// Calls `write` on a fresh temporary folder whose files are built on up
/// to `threads` threads (a file of many records in ranges side by side) and
/// returns the bytes of `fileName` there, unchecked.
std::string writtenOnThreads(const ModuleWriter& write, Console& console,
                             std::string_view fileName, unsigned threads);

/// The same as writtenModule for the module file of kind `id`, written from
/// `records`.
std::string writtenModule(FileKindId id, const ModuleSet& records,
                          Console& console, std::string_view names,
                          const std::vector<std::string>& texts = {});

/// The same, its flag fields written as `flags` says.
std::string writtenModule(FileKindId id, const ModuleSet& records,
                          const FlagWriter& flags, Console& console,
                          std::string_view names,
                          const std::vector<std::string>& texts = {});

} // namespace morvane

#endif // SUPPORT_WRITTEN_MODULE_H_
