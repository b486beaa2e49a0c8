// Sounds: "sounds.txt" to module_sounds.py; covered by
// tests/converters/sounds_test.cpp.
#ifndef CONVERTERS_SOUNDS_H_
#define CONVERTERS_SOUNDS_H_

#include "converters/flag_words.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kSoundsFile = "sounds.txt";

/// The frame of module_sounds.py.
extern const ModuleFrame kSoundsFrame;

/// One sound, every field as read. The fields are views into the sounds
/// file's text, which the run keeps as long as the records.
struct SoundRecord {
  std::string_view id; // token 0 less "snd_"; whole when it lacks it
  std::string_view flags;
  /// The samples after their count, as read: pairs `sample parameter`, or
  /// in version 2 sample numbers alone.
  std::string_view samples;
  /// The file's sample lines (`file flags`), which the sample numbers
  /// index; every sound of a file views the same text.
  std::string_view sampleTable;
  bool withParameters = true; // false in version 2

  bool operator==(const SoundRecord&) const = default;
};

/// Loads the text of a sounds file into `sounds`: the header line, the
/// sample count, the sample lines up to the first line of one integer (the
/// sound count), then one line per sound. Version 2 (the older generation,
/// whose samples have no parameters) is read and warned at its header line,
/// since the build writes version 3 only. A line that lacks its fields or
/// holds other than they need, an id without its prefix, and a sample
/// number outside the table get the malformed-line warning, the sound
/// keeping its place. Once the sounds are read, the sample table that the
/// build would make of them (every file name in the order of its first use,
/// with the flags of the sound that used it first) is compared with the
/// file's, and each sample line where the two differ is warned at. The
/// count lines are checked against the samples and sounds found, which are
/// kept. Never ends the run.
[[nodiscard]] LoadStatus loadSoundsText(std::string_view text, Console& console,
                                        std::vector<SoundRecord>& sounds);

/// Writes module_sounds.py into `folder`, each sample as its file name, or
/// as a list of its file name and parameter when the parameter is not 0;
/// a sample number outside the table is left out; each sound's flags by
/// `flags`. False when it failed.
bool writeSounds(OutputFolder& folder, const std::vector<SoundRecord>& sounds,
                 const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_SOUNDS_H_
