// Dialogs: "conversation.txt" to module_dialogs.py; covered by
// tests/converters/dialogs_test.cpp.
#ifndef CONVERTERS_DIALOGS_H_
#define CONVERTERS_DIALOGS_H_

#include "converters/flag_words.h"
#include "modfile/line_parts.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "operations/operation_block.h"
#include "platform/console.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kDialogsFile = "conversation.txt";

/// The frame of module_dialogs.py.
extern const ModuleFrame kDialogsFrame;

struct DialogRecord {
  std::string partner; // the partner word as read; its expression once decoded
  std::string inputState;
  OperationBlock conditions;
  std::string text;
  std::string outputState; // empty when the id names no output state
  OperationBlock consequences;
  std::string voiceOver;

  bool operator==(const DialogRecord&) const = default;
};

/// Loads the text of a dialogs file into `dialogs`, in parts side by side
/// on `threads` threads; Ended when it is too short for its header lines. A
/// blank line ends the dialogs without "完成".
[[nodiscard]] LoadStatus loadDialogsText(std::string_view text,
                                         Console& console,
                                         std::vector<DialogRecord>& dialogs,
                                         unsigned threads = 1);

/// The dialog-state expression of a partner word's low 32 bits, such as
/// anyone|plyr or 7|other(3).
std::string partnerExpression(std::uint32_t word);

/// A dialog-id piece less its final uniqueness suffix ("." and digits).
std::string_view withoutUniquenessSuffix(std::string_view piece);

/// Decodes every dialog's partner word and blocks.
void decodeDialogs(std::span<DialogRecord> dialogs, Decoder& decoder);

/// Writes module_dialogs.py into `folder`, noting with `flags` the names of
/// the partner expressions' pieces; false when it failed.
bool writeDialogs(OutputFolder& folder,
                  const std::vector<DialogRecord>& dialogs,
                  const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_DIALOGS_H_
