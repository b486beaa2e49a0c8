// The sounds converter. After the header line and the sample count, the
// sample lines ` file flags`, then a line of the sound count alone, then
// per sound `snd_<id> flags K` and K pairs `sample parameter` (version 2:
// K sample numbers). The module file names each sample by its file; the
// build makes the table again from the sounds, so a table that its rule
// does not give cannot come back and is warned at.
#include "converters/sounds.h"

#include "converters/line_fields.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>
#include <cstdint>
#include <unordered_set>

namespace morvane {

// clang-format off
const ModuleFrame kSoundsFrame = {
    "module_sounds.py", "module_sounds.py",
    "from header_common import *\r\n"
    "from header_sounds import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "sounds = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kIdPrefix = "snd_";

// One sample of a sound: its number and, from version 3 on, its parameter.
struct SampleUse {
  std::string_view number;
  std::string_view parameter;
  bool complete = true; // false for a last number without its parameter
};

// Walks the samples of a sound.
class SampleWalker {
public:
  explicit SampleWalker(const SoundRecord& record)
      : tokens_(record.samples), withParameters_(record.withParameters) {}

  bool next(SampleUse& sample) {
    if (!tokens_.next(sample.number)) {
      return false;
    }
    sample.parameter = {};
    sample.complete = !withParameters_ || tokens_.next(sample.parameter);
    return true;
  }

private:
  TokenWalker tokens_;
  bool withParameters_;
};

// The position in a table of `size` samples that `number` names; false
// for a number outside it.
bool sampleIndex(std::string_view number, std::size_t size,
                 std::size_t& index) {
  std::int64_t value = 0;
  if (!readInt64(number, value) || value < 0 ||
      static_cast<std::uint64_t>(value) >= size) {
    return false;
  }
  index = static_cast<std::size_t>(value);
  return true;
}

// The line of a sample table from `rest` on, less its LF and the CRs
// before it, and `rest` past it; false at the end.
bool nextTableLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) {
    return false;
  }
  const std::size_t end = rest.find('\n');
  line = rest.substr(0, end);
  rest =
      end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  while (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return true;
}

// The file names of a sample table by number, made again when a sound
// views another table than the one before.
class SampleFiles {
public:
  const std::vector<std::string_view>& of(std::string_view table) {
    if (table.data() != table_.data() || table.size() != table_.size() ||
        !made_) {
      made_ = true;
      table_ = table;
      files_.clear();
      // As the loader did, every line that is not blank is a sample.
      std::string_view line;
      while (nextTableLine(table, line)) {
        TokenWalker tokens(line);
        std::string_view file;
        if (!isBlankLine(line) && tokens.next(file)) {
          files_.push_back(file);
        }
      }
    }
    return files_;
  }

private:
  bool made_ = false;
  std::string_view table_;
  std::vector<std::string_view> files_;
};

// A sample line of the file.
struct SampleLine {
  std::string_view file;
  std::string_view flags;
  std::size_t lineNumber = 0;
  bool warned = false;
};

// A sample of the table that the build makes: a file name and the flags of
// the sound that used it first.
struct BuiltSample {
  std::string_view file;
  std::string_view flags;
};

// The table that the build makes of the sounds, in the order of each file
// name's first use.
class BuiltTable {
public:
  void use(std::string_view file, std::string_view flags) {
    if (files_.insert(file).second) {
      samples_.push_back({file, flags});
    }
  }
  const std::vector<BuiltSample>& samples() const { return samples_; }

private:
  std::unordered_set<std::string_view> files_;
  std::vector<BuiltSample> samples_;
};

// Whether two flags tokens give the same number.
bool sameFlags(std::string_view a, std::string_view b) {
  std::int64_t left = 0;
  std::int64_t right = 0;
  return a == b || (readInt64(a, left) && readInt64(b, right) && left == right);
}

// The line holds one token, an integer: the sound count that ends the
// sample lines.
bool isCountAlone(std::string_view line, std::string_view& count) {
  TokenWalker tokens(line);
  std::string_view extra;
  return tokens.next(count) && isInteger(count) && !tokens.next(extra);
}

SampleLine readSampleLine(std::string_view line, std::size_t lineNumber,
                          Warnings& warnings) {
  std::array<std::string_view, 2> fields;
  SampleLine sample;
  sample.warned = !readFields(line, fields) || !isInteger(fields[1]);
  sample.file = fields[0];
  sample.flags = fields[1];
  sample.lineNumber = lineNumber;
  if (sample.warned) {
    warnings.at(lineNumber);
  }
  return sample;
}

void readSound(std::string_view line, std::size_t lineNumber,
               const std::vector<SampleLine>& table, BuiltTable& built,
               Warnings& warnings, SoundRecord& record) {
  TokenWalker tokens(line);
  std::array<std::string_view, 3> fields;
  bool wellFormed = takeFields(tokens, fields) == fields.size();
  record.id = idWithout(fields[0], kIdPrefix, wellFormed);
  record.flags = fields[1];
  record.samples = tokens.rest();
  wellFormed = wellFormed && isInteger(record.flags);
  std::size_t count = 0;
  wellFormed = readCount(fields[2], count) && wellFormed;
  SampleWalker samples(record);
  std::size_t found = 0;
  for (SampleUse sample; samples.next(sample); ++found) {
    if (!sample.complete ||
        (record.withParameters && !isInteger(sample.parameter))) {
      wellFormed = false;
    }
    std::size_t index = 0;
    if (!sampleIndex(sample.number, table.size(), index)) {
      wellFormed = false;
      continue;
    }
    built.use(table[index].file, record.flags);
  }
  if (!wellFormed || found != count) {
    warnings.at(lineNumber);
  }
}

// Warns at each sample line not warned at yet where the file's table and
// the one the build makes differ: a sample no sound uses, another order,
// other flags, a file name twice.
void checkTable(const std::vector<SampleLine>& table, const BuiltTable& built,
                Warnings& warnings) {
  const std::vector<BuiltSample>& samples = built.samples();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const bool same = i < samples.size() && samples[i].file == table[i].file &&
                      sameFlags(samples[i].flags, table[i].flags);
    if (!same && !table[i].warned) {
      warnings.at(table[i].lineNumber);
    }
  }
}

// Whether a sample takes the short form, its file name alone: its
// parameter is 0, or missing (and warned at).
bool isNoParameter(std::string_view parameter) {
  return parameter.empty() ||
         (isInteger(parameter) &&
          parameter.find_first_not_of("+-0") == std::string_view::npos);
}

void appendSound(std::string& out, const SoundRecord& record,
                 SampleFiles& sampleFiles, const FlagWriter& flags) {
  const std::vector<std::string_view>& files =
      sampleFiles.of(record.sampleTable);
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  flags.append(out, FlagGroup::SoundFlags, record.flags);
  out.append(",[");
  bool first = true;
  SampleWalker samples(record);
  for (SampleUse sample; samples.next(sample);) {
    // A number outside the table names no file: the sample is left out.
    std::size_t index = 0;
    if (!sampleIndex(sample.number, files.size(), index)) {
      continue;
    }
    if (!first) {
      out.push_back(',');
    }
    first = false;
    if (isNoParameter(sample.parameter)) {
      appendQuoted(out, files[index]);
    } else {
      out.push_back('[');
      appendQuoted(out, files[index]);
      out.push_back(',');
      appendUnquoted(out, sample.parameter);
      out.push_back(']');
    }
  }
  out.append("]),\r\n");
}

} // namespace

LoadStatus loadSoundsText(std::string_view text, Console& console,
                          std::vector<SoundRecord>& sounds) {
  printLoading(console, kSoundsFile);
  Warnings warnings(console, kSoundsFile);
  ListCursor cursor(text);
  const bool older = readHeaderLine(cursor);
  if (older) {
    warnings.at(cursor.lineNumber());
  }
  const CountLine sampleCount = readCountLine(cursor, warnings);
  if (!sampleCount.present) {
    warnings.at(cursor.lineNumber() + 1);
  }

  std::vector<SampleLine> table;
  std::size_t tableStart = text.size();
  std::size_t tableEnd = text.size();
  CountLine soundCount;
  std::string_view line;
  while (cursor.nextFilledLine(line, warnings)) {
    std::string_view count;
    if (isCountAlone(line, count)) {
      soundCount =
          countLineOf(std::span(&count, 1), cursor.lineNumber(), warnings);
      break;
    }
    const auto offset = static_cast<std::size_t>(line.data() - text.data());
    if (table.empty()) {
      tableStart = offset;
    }
    tableEnd = offset + line.size();
    table.push_back(readSampleLine(line, cursor.lineNumber(), warnings));
  }
  checkCount(sampleCount, table.size(), warnings);
  const std::string_view tableText =
      text.substr(tableStart, tableEnd - tableStart);

  BuiltTable built;
  const std::size_t before = sounds.size();
  while (cursor.nextFilledLine(line, warnings)) {
    SoundRecord record;
    record.sampleTable = tableText;
    record.withParameters = !older;
    readSound(line, cursor.lineNumber(), table, built, warnings, record);
    sounds.push_back(record);
  }
  checkTable(table, built, warnings);
  if (soundCount.present) {
    checkCount(soundCount, sounds.size() - before, warnings);
  } else {
    warnings.at(cursor.lineNumber() + 1); // the text ended before it
  }
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeSounds(OutputFolder& folder, const std::vector<SoundRecord>& sounds,
                 const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kSoundsFrame, console, sounds.size(),
                         [&sounds, &flags, sampleFiles = SampleFiles()](
                             std::string& out, std::size_t i) mutable {
                           appendSound(out, sounds[i], sampleFiles, flags);
                         });
}

} // namespace morvane
