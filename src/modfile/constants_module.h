// The constants module that the generated files import, so that a tag name
// plus an index is valid Python; covered by
// tests/modfile/constants_module_test.cpp.
#ifndef MODFILE_CONSTANTS_MODULE_H_
#define MODFILE_CONSTANTS_MODULE_H_

#include "modfile/module_frame.h"
#include "platform/console.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace morvane {

inline constexpr std::string_view kConstantsFileName = "morvane_constant.py";

/// The module's whole text: 23 tag constants, each a tag number shifted left
/// by 56, and two more line breaks.
std::string_view constantsModuleText();

/// Writes the constants module into `folder` through a temporary file, like
/// every module file, so that until then an older one stays as it was: its
/// fixed text, then a line "reg<N> = 1<<56|<N>" for each of `registers`
/// (the registers that the module files use and the module system's common
/// header does not name, in increasing order), then `definitions`, lines
/// defining further names. Prints nothing unless it fails, then the write
/// error on a line of its own. False when it failed.
bool writeConstants(const OutputFolder& folder, Console& console,
                    std::span<const std::int64_t> registers = {},
                    std::string_view definitions = {});

} // namespace morvane

#endif // MODFILE_CONSTANTS_MODULE_H_
