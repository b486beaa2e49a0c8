// Presentations: "presentations.txt" to module_presentations.py; covered by
// tests/converters/presentations_test.cpp.
#ifndef CONVERTERS_PRESENTATIONS_H_
#define CONVERTERS_PRESENTATIONS_H_

#include "converters/simple_triggers.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "platform/console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kPresentationsFile = "presentations.txt";

/// The frame of module_presentations.py.
extern const ModuleFrame kPresentationsFrame;

struct PresentationRecord {
  std::string id; // token 0, cleaned, less "prsnt_"
  std::string flags;
  std::string mesh; // the background mesh's index in meshes.txt, 0 for none
  std::vector<SimpleTriggerRecord> triggers;

  bool operator==(const PresentationRecord&) const = default;
};

/// Loads the text of a presentations file into `presentations`; the file's
/// header lines may be missing, as its records may.
[[nodiscard]] LoadStatus
loadPresentationsText(std::string_view text, Console& console,
                      std::vector<PresentationRecord>& presentations);

/// Decodes the blocks of every presentation's triggers.
void decodePresentations(std::span<PresentationRecord> presentations,
                         Decoder& decoder);

/// Writes module_presentations.py into `folder`, each mesh but 0 (none) as its
/// bare name from `meshNames` where there is one (see names_mode.h), else
/// as its number; false when it failed.
bool writePresentations(OutputFolder& folder,
                        const std::vector<PresentationRecord>& presentations,
                        std::span<const std::string_view> meshNames,
                        const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_PRESENTATIONS_H_
