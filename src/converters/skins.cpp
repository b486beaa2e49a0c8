// The skins converter. After the header and count lines the skins are one
// stream of tokens, as the build writes them:
//
//   name flags
//    body calf hand
//    head_mesh K + K face keys `skinkey_<id> a b f1 f2 name`
//   H
//    H hair meshes
//    Bm
//   Bm beard meshes, one a line
//   (an empty line)
//    HT hair textures
//    BT beard textures
//    FT face textures `texture color M C`, M materials, C colors
//    V voices `type sound`
//    skeleton scale
//   blood_1 blood_2
//   CN
//   (an empty line), then CN constraints `value index P` + P pairs, one a line
//
// The hair meshes' line is empty when there are none, and a skin without
// constraints ends with the empty line after CN. Blank lines elsewhere are
// warned about; other line breaks are not, since another compiler lays the
// same tokens out on other lines.
#include "converters/skins.h"

#include "converters/data_fields.h"
#include "converters/field_tokens.h"
#include "converters/names_mode.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

namespace morvane {

// clang-format off
const ModuleFrame kSkinsFrame = {
    "module_skins.py", "module_skins.py",
    "from header_common import *\r\n"
    "from header_skins import *\r\n"
    "from ID_particle_systems import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "skins = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

constexpr std::string_view kKeyPrefix = "skinkey_";

// The most skins that the build writes whole; of a longer list it writes
// only the first fifteen.
constexpr std::size_t kMostSkins = 16;

// The tokens of a skins file one at a time, with the blank lines before
// each warned about beyond those that the layout puts there.
class SkinStream {
public:
  SkinStream(ListCursor& cursor, Warnings& warnings, std::string_view text)
      : cursor_(cursor), warnings_(warnings), lastLine_(cursor.lineNumber()),
        textEnd_(text.data() + text.size()) {}

  /// Sets `token` to the first token of the next skin; false, with no
  /// warning, at the end of the text.
  bool nextSkin(std::string_view& token, std::size_t layoutBlanks) {
    return read(token, layoutBlanks);
  }

  /// Sets `token` to the next token of a skin; false, warned at the last
  /// line read, when the text ended first.
  bool next(std::string_view& token, std::size_t layoutBlanks = 0) {
    if (read(token, layoutBlanks)) {
      return true;
    }
    warnings_.at(cursor_.lineNumber());
    return false;
  }

  /// The same for a number field: warned at its line when it is not of
  /// `type`.
  bool nextNumber(std::string_view& token, NumberType type,
                  std::size_t layoutBlanks = 0) {
    if (!next(token, layoutBlanks)) {
      return false;
    }
    if (!holdsNumber(token, type)) {
      warn();
    }
    return true;
  }

  /// Reads a list's count and sets `begin` to where it stands; false,
  /// warned, when the text ended first or the token is no count (then
  /// nothing says where the rest of the skin stands).
  bool nextCount(std::size_t& count, const char*& begin,
                 std::size_t layoutBlanks = 0) {
    std::string_view token;
    if (!next(token, layoutBlanks)) {
      return false;
    }
    begin = token.data();
    if (!readCount(token, count)) {
      warn();
      return false;
    }
    return true;
  }

  /// The stream from `begin` to the end of the last token read, and the
  /// byte after it, so that a cursor over it ends that token where this one
  /// did; empty when `begin` is null.
  std::string_view spanFrom(const char* begin) const {
    if (begin == nullptr) {
      return {};
    }
    const char* const end = lastEnd_ < textEnd_ ? lastEnd_ + 1 : lastEnd_;
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
  }

  /// Warns at the line of the last token read.
  void warn() { warnings_.at(cursor_.lineNumber()); }

private:
  bool read(std::string_view& token, std::size_t layoutBlanks) {
    if (!cursor_.nextToken(token)) {
      return false;
    }
    // Every line between two tokens is blank.
    for (std::size_t blank = lastLine_ + 1 + layoutBlanks;
         blank < cursor_.lineNumber(); ++blank) {
      warnings_.at(blank);
    }
    lastLine_ = cursor_.lineNumber();
    lastEnd_ = token.data() + token.size();
    return true;
  }

  ListCursor& cursor_;
  Warnings& warnings_;
  std::size_t lastLine_;
  const char* textEnd_;
  const char* lastEnd_ = nullptr;
};

// Reads a list: its count (after `layoutBlanks` blank lines at most), then
// `readElement(i)` for each element, which returns false when the reading
// must stop; sets `list` to what was read of it.
template <typename ReadElement>
bool readList(SkinStream& stream, std::string_view& list, std::size_t& count,
              std::size_t layoutBlanks, ReadElement readElement) {
  const char* begin = nullptr;
  bool whole = stream.nextCount(count, begin, layoutBlanks);
  for (std::size_t i = 0; whole && i < count; ++i) {
    whole = readElement(i);
  }
  list = stream.spanFrom(begin);
  return whole;
}

// A list of texts, one token each.
bool readTexts(SkinStream& stream, std::string_view& list, std::size_t& count,
               std::size_t layoutBlanks = 0) {
  return readList(stream, list, count, layoutBlanks, [&](std::size_t) {
    std::string_view text;
    return stream.next(text);
  });
}

bool readFaceKey(SkinStream& stream) {
  std::string_view id;
  std::string_view number;
  std::string_view name;
  if (!stream.next(id) || !stream.nextNumber(number, NumberType::Integer) ||
      !stream.nextNumber(number, NumberType::Integer) ||
      !stream.nextNumber(number, NumberType::Float) ||
      !stream.nextNumber(number, NumberType::Float) || !stream.next(name)) {
    return false;
  }
  if (!id.starts_with(kKeyPrefix) ||
      !isIdentifierOf(id.substr(kKeyPrefix.size()), name)) {
    stream.warn(); // the build makes the id from the name
  }
  return true;
}

bool readFaceTexture(SkinStream& stream) {
  std::string_view token;
  const char* begin = nullptr;
  std::size_t materials = 0;
  std::size_t colors = 0;
  if (!stream.next(token) || !stream.nextNumber(token, NumberType::Integer) ||
      !stream.nextCount(materials, begin) || !stream.nextCount(colors, begin)) {
    return false;
  }
  for (std::size_t i = 0; i < materials; ++i) {
    if (!stream.next(token)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < colors; ++i) {
    if (!stream.nextNumber(token, NumberType::Integer)) {
      return false;
    }
  }
  return true;
}

bool readConstraint(SkinStream& stream, std::size_t layoutBlanks) {
  std::string_view token;
  const char* begin = nullptr;
  std::size_t pairs = 0;
  if (!stream.nextNumber(token, NumberType::Float, layoutBlanks) ||
      !stream.nextNumber(token, NumberType::Integer) ||
      !stream.nextCount(pairs, begin)) {
    return false;
  }
  for (std::size_t i = 0; i < pairs; ++i) {
    if (!stream.nextNumber(token, NumberType::Float) ||
        !stream.nextNumber(token, NumberType::Integer)) {
      return false;
    }
  }
  return true;
}

// Fills `record` from the skin whose name `name` is; false when the reading
// must stop inside it. Sets `constraints` to the skin's constraint count,
// which says whether an empty line follows it.
bool readSkin(SkinStream& stream, std::string_view name, SkinRecord& record,
              std::size_t& constraints) {
  record.name = name;
  if (!stream.nextNumber(record.flags, NumberType::Integer) ||
      !stream.next(record.bodyMesh) || !stream.next(record.calfMesh) ||
      !stream.next(record.handMesh) || !stream.next(record.headMesh)) {
    return false;
  }
  std::size_t count = 0;
  std::size_t hairMeshes = 0;
  if (!readList(stream, record.faceKeys, count, 0,
                [&](std::size_t) { return readFaceKey(stream); }) ||
      !readTexts(stream, record.hairMeshes, hairMeshes)) {
    return false;
  }
  // No hair meshes leave their line empty.
  if (!readTexts(stream, record.beardMeshes, count, hairMeshes == 0 ? 1 : 0) ||
      !readTexts(stream, record.hairTextures, count, 1) ||
      !readTexts(stream, record.beardTextures, count) ||
      !readList(stream, record.faceTextures, count, 0,
                [&](std::size_t) { return readFaceTexture(stream); }) ||
      !readList(stream, record.voices, count, 0, [&](std::size_t) {
        std::string_view token;
        return stream.nextNumber(token, NumberType::Integer) &&
               stream.next(token);
      })) {
    return false;
  }
  if (!stream.next(record.skeleton) ||
      !stream.nextNumber(record.scale, NumberType::Float) ||
      !stream.nextNumber(record.bloodParticles1, NumberType::Integer) ||
      !stream.nextNumber(record.bloodParticles2, NumberType::Integer)) {
    return false;
  }
  // An empty line stands before the first constraint.
  return readList(
      stream, record.constraints, constraints, 0,
      [&](std::size_t i) { return readConstraint(stream, i == 0 ? 1 : 0); });
}

// --- writing ----------------------------------------------------------------

// The next token of a list, empty where the list ends.
std::string_view nextOf(ListCursor& list) {
  std::string_view token;
  return list.nextToken(token) ? token : std::string_view();
}

// The count at the front of a list; 0 for a list that was not read or
// whose count cannot be.
std::size_t countOf(ListCursor& list) {
  std::size_t count = 0;
  return readCount(nextOf(list), count) ? count : 0;
}

// Appends a list as a Python list, each element by `appendElement(out,
// first, list)`, which takes the element's other tokens from `list`; the
// elements end where the list does.
template <typename AppendElement>
void appendList(std::string& out, std::string_view text,
                AppendElement appendElement) {
  ListCursor list(text);
  const std::size_t count = countOf(list);
  out.push_back('[');
  std::string_view first;
  for (std::size_t i = 0; i < count && list.nextToken(first); ++i) {
    if (i > 0) {
      out.push_back(',');
    }
    appendElement(out, first, list);
  }
  out.push_back(']');
}

void appendTexts(std::string& out, std::string_view text) {
  appendList(out, text,
             [](std::string& to, std::string_view token, ListCursor&) {
               appendQuoted(to, token);
             });
}

void appendFaceKey(std::string& out, std::string_view, ListCursor& list) {
  // The id is made from the name.
  out.push_back('(');
  appendUnquoted(out, nextOf(list));
  out.push_back(',');
  appendUnquoted(out, nextOf(list));
  out.push_back(',');
  appendFloat(out, nextOf(list));
  out.push_back(',');
  appendFloat(out, nextOf(list));
  out.push_back(',');
  appendQuoted(out, nextOf(list));
  out.push_back(')');
}

void appendFaceTexture(std::string& out, std::string_view texture,
                       ListCursor& list) {
  out.push_back('(');
  appendQuoted(out, texture);
  out.push_back(',');
  appendUnquoted(out, nextOf(list));
  const std::size_t materials = countOf(list);
  const std::size_t colors = countOf(list);
  out.append(",[");
  std::string_view token;
  for (std::size_t i = 0; i < materials && list.nextToken(token); ++i) {
    if (i > 0) {
      out.push_back(',');
    }
    appendQuoted(out, token);
  }
  out.push_back(']');
  // No colors is the default.
  if (colors > 0) {
    out.append(",[");
    for (std::size_t i = 0; i < colors && list.nextToken(token); ++i) {
      if (i > 0) {
        out.push_back(',');
      }
      appendUnquoted(out, token);
    }
    out.push_back(']');
  }
  out.push_back(')');
}

void appendVoice(std::string& out, std::string_view type, ListCursor& list) {
  out.push_back('(');
  appendUnquoted(out, type);
  out.push_back(',');
  appendQuoted(out, nextOf(list));
  out.push_back(')');
}

void appendConstraint(std::string& out, std::string_view value,
                      ListCursor& list) {
  out.push_back('(');
  appendFloat(out, value);
  out.push_back(',');
  appendUnquoted(out, nextOf(list));
  const std::size_t pairs = countOf(list);
  std::string_view token;
  for (std::size_t i = 0; i < pairs && list.nextToken(token); ++i) {
    out.append(",(");
    appendFloat(out, token);
    out.push_back(',');
    appendUnquoted(out, nextOf(list));
    out.push_back(')');
  }
  out.push_back(')');
}

// Whether a blood particle field gives what the module form's default, 0,
// gives.
bool isDefaultParticles(std::string_view token) {
  return token.empty() || isZeroInteger(token);
}

void appendSkin(std::string& out, const SkinRecord& record,
                std::span<const std::string_view> particleSystemNames,
                const FlagWriter& flags) {
  out.push_back('(');
  appendQuoted(out, record.name);
  out.push_back(',');
  flags.append(out, FlagGroup::SkinFlags, record.flags);
  for (const std::string_view mesh :
       {record.bodyMesh, record.calfMesh, record.handMesh, record.headMesh}) {
    out.push_back(',');
    appendQuoted(out, mesh);
  }
  out.push_back(',');
  appendList(out, record.faceKeys, appendFaceKey);
  for (const std::string_view texts :
       {record.hairMeshes, record.beardMeshes, record.hairTextures,
        record.beardTextures}) {
    out.push_back(',');
    appendTexts(out, texts);
  }
  out.push_back(',');
  appendList(out, record.faceTextures, appendFaceTexture);
  out.push_back(',');
  appendList(out, record.voices, appendVoice);
  out.push_back(',');
  appendQuoted(out, record.skeleton);
  out.push_back(',');
  appendFloat(out, record.scale);
  // The trailing fields that the defaults give are left out, from the last.
  ListCursor constraints(record.constraints);
  const bool constraintsGiven = countOf(constraints) > 0;
  const bool blood2Given =
      constraintsGiven || !isDefaultParticles(record.bloodParticles2);
  if (blood2Given || !isDefaultParticles(record.bloodParticles1)) {
    out.push_back(',');
    appendBareNameOrToken(out, particleSystemNames, record.bloodParticles1);
  }
  if (blood2Given) {
    out.push_back(',');
    appendBareNameOrToken(out, particleSystemNames, record.bloodParticles2);
  }
  if (constraintsGiven) {
    out.push_back(',');
    appendList(out, record.constraints, appendConstraint);
  }
  out.append("),\r\n");
}

} // namespace

LoadStatus loadSkinsText(std::string_view text, Console& console,
                         std::vector<SkinRecord>& skins) {
  printLoading(console, kSkinsFile);
  ListCursor cursor(text);
  Warnings warnings(console, kSkinsFile);
  const CountLine count = readListStart(cursor, Header::Present, warnings);
  SkinStream stream(cursor, warnings, text);
  // A skin without constraints ends with an empty line.
  std::size_t layoutBlanks = 0;
  std::string_view name;
  while (stream.nextSkin(name, layoutBlanks)) {
    if (skins.size() >= kMostSkins) {
      stream.warn();
    }
    SkinRecord record;
    std::size_t constraints = 0;
    const bool whole = readSkin(stream, name, record, constraints);
    skins.push_back(record);
    if (!whole) {
      break;
    }
    layoutBlanks = constraints == 0 ? 1 : 0;
  }
  checkCount(count, skins.size(), warnings);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeSkins(OutputFolder& folder, const std::vector<SkinRecord>& skins,
                std::span<const std::string_view> particleSystemNames,
                const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kSkinsFrame, console, skins.size(),
                         [&](std::string& out, std::size_t i) {
                           appendSkin(out, skins[i], particleSystemNames,
                                      flags);
                         });
}

} // namespace morvane
