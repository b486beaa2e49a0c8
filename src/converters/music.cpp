// The music converter: a count line, then per track one line
// `<file> <flags> <play flags>`, the play flags being the flags with the
// continue flags. The file holds no ids; the module file needs one per
// track, made from its file name.
#include "converters/music.h"

#include "converters/line_fields.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace morvane {

// clang-format off
const ModuleFrame kMusicFrame = {
    "module_music.py", "module_music.py",
    "from header_common import *\r\n"
    "from header_music import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "tracks = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

bool isIdByte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '_';
}

bool isLetterOrDigit(char byte) {
  return byte != '_' && isIdByte(byte);
}

std::string lowerCase(std::string_view id) {
  std::string lower(id);
  for (char& byte : lower) {
    if (byte >= 'A' && byte <= 'Z') {
      byte = static_cast<char>(byte - 'A' + 'a');
    }
  }
  return lower;
}

// The ids given so far, ignoring case. A base that is taken gets the
// first free suffix from 2 on; every suffix below the one that a base
// tried last is taken for good, so the search goes on from there, and the
// whole list costs time linear in its ids.
class TrackIds {
public:
  std::string take(std::string base) {
    std::string key = lowerCase(base);
    if (taken_.insert(key).second) {
      return base;
    }
    std::uint64_t& suffix = nextSuffix_.try_emplace(key, 2).first->second;
    for (;; ++suffix) {
      std::string ending = "_";
      appendUnsigned(ending, suffix);
      if (taken_.insert(key + ending).second) {
        ++suffix;
        return base + ending;
      }
    }
  }

private:
  std::unordered_set<std::string> taken_;
  std::unordered_map<std::string, std::uint64_t> nextSuffix_;
};

// The continue flags: the play flags less the flags, where both are
// integers of 64 bits; false otherwise.
bool continueFlagsOf(const MusicTrackRecord& record, std::int64_t& value) {
  std::int64_t flags = 0;
  std::int64_t playFlags = 0;
  if (!readInt64(record.flags, flags) ||
      !readInt64(record.playFlags, playFlags)) {
    return false;
  }
  value = playFlags & ~flags;
  return true;
}

// Whether the play flags hold every bit of the flags, as the build writes
// them; false as well where either is no integer of 64 bits.
bool holdsTheFlags(const MusicTrackRecord& record) {
  std::int64_t flags = 0;
  std::int64_t playFlags = 0;
  return readInt64(record.flags, flags) &&
         readInt64(record.playFlags, playFlags) && (flags & ~playFlags) == 0;
}

void readTrack(std::string_view line, std::size_t lineNumber,
               Warnings& warnings, TrackIds& ids, MusicTrackRecord& record) {
  std::array<std::string_view, 3> fields;
  const bool wellFormed = readFields(line, fields);
  record.file = fields[0];
  record.flags = fields[1];
  record.playFlags = fields[2];
  record.id = ids.take(trackIdBase(record.file));
  if (!wellFormed || !holdsTheFlags(record)) {
    warnings.at(lineNumber);
  }
}

// The continue flags: in the names mode as words where both tokens are flag
// values; else as a number, where both are integers of 64 bits. Play flags
// that give none are written as read; the loader warned at them.
void appendContinueFlags(std::string& out, const MusicTrackRecord& record,
                         const FlagWriter& flags) {
  if (flags.words) {
    bool written = false;
    flags.appendMusicContinue(out, record.flags, record.playFlags, written);
    if (written) {
      return;
    }
  }
  std::int64_t continueFlags = 0;
  if (continueFlagsOf(record, continueFlags)) {
    appendDecimal(out, continueFlags);
  } else {
    appendUnquoted(out, record.playFlags);
  }
}

void appendTrack(std::string& out, const MusicTrackRecord& record,
                 const FlagWriter& flags) {
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  appendQuoted(out, record.file);
  out.push_back(',');
  flags.append(out, FlagGroup::MusicFlags, record.flags);
  out.push_back(',');
  appendContinueFlags(out, record, flags);
  out.append("),\r\n");
}

} // namespace

std::string trackIdBase(std::string_view file) {
  const std::size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view extension = file.substr(dot + 1);
    bool plain = !extension.empty() && extension.size() <= 4;
    for (const char byte : extension) {
      plain = plain && isLetterOrDigit(byte);
    }
    if (plain) {
      file = file.substr(0, dot);
    }
  }
  if (file.empty()) {
    return "track";
  }
  std::string id(file);
  for (char& byte : id) {
    if (!isIdByte(byte)) {
      byte = '_';
    }
  }
  return id;
}

LoadStatus loadMusicText(std::string_view text, Console& console,
                         std::vector<MusicTrackRecord>& tracks) {
  printLoading(console, kMusicFile);
  Warnings warnings(console, kMusicFile);
  TrackIds ids;
  readLineRecords(text, Header::Absent, warnings, tracks,
                  [&](ListCursor&, std::string_view line,
                      std::size_t lineNumber, MusicTrackRecord& record) {
                    readTrack(line, lineNumber, warnings, ids, record);
                  });
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeMusic(OutputFolder& folder,
                const std::vector<MusicTrackRecord>& tracks,
                const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kMusicFrame, console, tracks.size(),
                         [&](std::string& out, std::size_t i) {
                           appendTrack(out, tracks[i], flags);
                         });
}

} // namespace morvane
