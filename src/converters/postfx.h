// Post effects: "postfx.txt" to module_postfx.py; covered by
// tests/converters/postfx_test.cpp.
#ifndef CONVERTERS_POSTFX_H_
#define CONVERTERS_POSTFX_H_

#include "converters/flag_words.h"
#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kPostfxFile = "postfx.txt";

/// The frame of module_postfx.py.
extern const ModuleFrame kPostfxFrame;

/// The floats of each of a post effect's three parameter groups.
inline constexpr std::size_t kPostfxGroupSize = 4;

/// One post effect, every field as read. The fields are views into the
/// postfx file's text, which the run keeps as long as the records.
struct PostfxRecord {
  std::string_view id; // token 0 less "pfx_"; whole when it lacks it
  std::string_view flags;
  std::string_view tonemapOperator;
  std::array<std::string_view, kPostfxGroupSize> parameters1;
  std::array<std::string_view, kPostfxGroupSize> parameters2;
  std::array<std::string_view, kPostfxGroupSize> parameters3;

  bool operator==(const PostfxRecord&) const = default;
};

template <> struct RecordListOf<PostfxRecord> {
  using Type = KeptRecords<PostfxRecord>;
};

/// Loads the text of a postfx file into `effects`: the header and count
/// lines, then one line of fifteen fields per effect. A line of other than
/// fifteen tokens, an id without its prefix, a number field that holds no
/// integer or a float field that is no plain number gets the malformed-line
/// warning and keeps its place; the count line is checked against the
/// effects found, which are kept. Never ends the run.
[[nodiscard]] LoadStatus loadPostfxText(std::string_view text, Console& console,
                                        KeptRecords<PostfxRecord>& effects);

/// Writes module_postfx.py into `folder`, each effect's flags by `flags`;
/// false when it failed.
bool writePostfx(OutputFolder& folder, const KeptRecords<PostfxRecord>& effects,
                 const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_POSTFX_H_
