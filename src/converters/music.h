// Music: "music.txt" to module_music.py; covered by
// tests/converters/music_test.cpp.
#ifndef CONVERTERS_MUSIC_H_
#define CONVERTERS_MUSIC_H_

#include "converters/flag_words.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kMusicFile = "music.txt";

/// The frame of module_music.py.
extern const ModuleFrame kMusicFrame;

/// One track. The file holds no ids, so each track's id is made from its
/// file name (trackIdBase), unique ignoring case. The other fields are
/// views into the music file's text, which the run keeps as long as the
/// records.
struct MusicTrackRecord {
  std::string id;
  std::string_view file;
  std::string_view flags;
  /// The third token: the flags with the continue flags, in one word.
  std::string_view playFlags;

  bool operator==(const MusicTrackRecord&) const = default;
};

/// The id that a track of the file name `file` is given before it is made
/// unique: the name less a last extension of one to four ASCII letters or
/// digits, every byte but A-Z, a-z, 0-9 and "_" made "_", case kept;
/// "track" when nothing is left.
std::string trackIdBase(std::string_view file);

/// Loads the text of a music file into `tracks`: the count line, then one
/// line `file flags play_flags` per track. A track whose id another has
/// taken (ignoring case) gets the first of "_2", "_3", ... that is free. A
/// line of other than three tokens, a flags field that holds no integer,
/// and play flags that lack bits of the flags (which no module value gives
/// back) get the malformed-line warning, and the track keeps its place;
/// the count line is checked against the tracks found, which are kept.
/// Never ends the run.
[[nodiscard]] LoadStatus loadMusicText(std::string_view text, Console& console,
                                       std::vector<MusicTrackRecord>& tracks);

/// Writes module_music.py into `folder`, each track's flags and continue
/// flags (the play flags less the flags) by `flags`; false when it failed.
bool writeMusic(OutputFolder& folder,
                const std::vector<MusicTrackRecord>& tracks,
                const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_MUSIC_H_
