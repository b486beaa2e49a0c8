// The animations converter. After the count line, per action a line
// ` id flags master_flags  F` (the older generation's files have no master
// flags), then F sequence lines `  duration resource start end flags v6 x
// y z  v8`. The build writes the literal `0` for a left-out v6, `0.0 0.0
// 0.0` for left-out x y z and `0.0` for a left-out v8, which is how each
// sequence's length comes back.
#include "converters/animations.h"

#include "converters/data_fields.h"
#include "converters/field_tokens.h"
#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>
#include <span>
#include <unordered_set>

namespace morvane {

// clang-format off
const ModuleFrame kAnimationsFrame = {
    "module_animations.py", "module_animations.py",
    "from header_common import *\r\n"
    "from header_animations import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "animations = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

// The fields of a sequence line.
constexpr std::size_t kSequenceFields = 10;
using SequenceFields = std::array<std::string_view, kSequenceFields>;
constexpr std::size_t kV6 = 5;
constexpr std::size_t kOffset = 6; // x, y, z
constexpr std::size_t kV8 = 9;

// An action line: id, flags, master flags, the sequence count.
constexpr std::size_t kActionTokens = 4;

// What an action's id begins with; the flag words' choices read the rest.
constexpr std::string_view kIdPrefix = "anim_";

// Whether a float field holds the literal that the build writes for a
// left-out field (a missing token counts as left out).
bool isLeftOutFloat(std::string_view token) {
  return token.empty() || token == "0.0";
}

// How many of x y z are left out.
std::size_t leftOutOffsets(const SequenceFields& fields) {
  std::size_t count = 0;
  for (std::size_t i = kOffset; i < kOffset + 3; ++i) {
    count += isLeftOutFloat(fields[i]) ? 1 : 0;
  }
  return count;
}

// How many fields the module's sequence gives: the left-out fields are the
// last ones.
std::size_t sequenceLength(const SequenceFields& fields) {
  if (!isLeftOutFloat(fields[kV8])) {
    return 8;
  }
  if (leftOutOffsets(fields) < 3) {
    return 7;
  }
  return fields[kV6].empty() || isZeroInteger(fields[kV6]) ? 5 : 6;
}

// Whether a sequence line holds its fields, each of its number type, and
// leaves out only fields after those it gives.
bool isWellFormedSequence(std::string_view line, SequenceFields& fields) {
  if (takeFields(line, fields) != kSequenceFields) {
    return false;
  }
  constexpr std::array<std::size_t, 4> kIntegers = {2, 3, 4, kV6};
  for (const std::size_t i : kIntegers) {
    if (!isInteger(fields[i])) {
      return false;
    }
  }
  for (const std::size_t i :
       {std::size_t{0}, kOffset, kOffset + 1, kOffset + 2, kV8}) {
    if (!isPlainNumber(fields[i])) {
      return false;
    }
  }
  const std::size_t leftOut = leftOutOffsets(fields);
  return leftOut == 0 || (leftOut == 3 && isLeftOutFloat(fields[kV8]));
}

// Whether a line begins with a number, as a sequence line begins with its
// duration.
bool beginsWithNumber(std::string_view line) {
  TokenWalker walker(line);
  std::string_view first;
  return walker.next(first) && isPlainNumber(first);
}

// The line that another compiler writes after an action without
// sequences.
bool isPlaceholderLine(std::string_view line) {
  std::array<std::string_view, 3> fields;
  return takeFields(line, fields) == fields.size() && fields[0] == "none" &&
         fields[1] == "0" && fields[2] == "0";
}

// An action line as read: its fields before the count, and the count.
struct ActionLine {
  std::size_t tokens = 0;
  std::array<std::string_view, 3> fields; // id, flags, master flags
  std::string_view count;
};

ActionLine readActionLine(std::string_view line) {
  ActionLine action;
  TokenWalker walker(line);
  for (std::string_view token; walker.next(token); ++action.tokens) {
    if (action.tokens < action.fields.size()) {
      action.fields[action.tokens] = token;
    }
    action.count = token;
  }
  // The last token is the count, not a field; a line of one token holds
  // the id alone.
  if (action.tokens >= 2 && action.tokens <= action.fields.size()) {
    action.fields[action.tokens - 1] = {};
  }
  return action;
}

// How many lines after the cursor's, up to `most`, are sequence lines,
// counting from the first and stopping at the first that is not.
std::size_t sequenceLinesAhead(ListCursor ahead, std::size_t most) {
  std::size_t found = 0;
  std::string_view line;
  while (found < most && ahead.nextFilledLine(line) && beginsWithNumber(line)) {
    ++found;
  }
  return found;
}

// Reads the `count` sequence lines that follow an action line, all of them
// there, into `record`.
void readSequences(ListCursor& cursor, std::size_t count, Warnings& warnings,
                   AnimationRecord& record) {
  const char* begin = nullptr;
  const char* end = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t firstLine = cursor.lineNumber() + 1;
    std::string_view line;
    if (!cursor.nextFilledLine(line)) {
      break; // not reached: the lines were counted ahead
    }
    for (std::size_t blank = firstLine; blank < cursor.lineNumber(); ++blank) {
      warnings.at(blank); // a blank line inside the action
    }
    SequenceFields fields;
    if (!isWellFormedSequence(line, fields)) {
      warnings.at(cursor.lineNumber());
    }
    if (begin == nullptr) {
      begin = fields[0].data();
    }
    end = line.data() + line.size();
  }
  if (begin != nullptr) {
    record.sequences =
        std::string_view(begin, static_cast<std::size_t>(end - begin));
  }
}

// The action's id less its prefix, by which names of shared flag values are
// chosen ("walk_forward" takes blend_in_walk).
std::string_view actionIdOf(const AnimationRecord& record) {
  std::string_view id = record.id;
  if (id.starts_with(kIdPrefix)) {
    id.remove_prefix(kIdPrefix.size());
  }
  return id;
}

void appendSequence(std::string& out, const SequenceFields& fields,
                    const FlagWriter& flags, std::string_view actionId) {
  const std::size_t length = sequenceLength(fields);
  out.push_back('[');
  appendFloat(out, fields[0]);
  out.push_back(',');
  appendQuoted(out, fields[1]);
  out.push_back(',');
  appendUnquoted(out, fields[2]);
  out.push_back(',');
  appendUnquoted(out, fields[3]);
  out.push_back(',');
  flags.append(out, FlagGroup::SequenceFlags, fields[4], {}, actionId);
  if (length >= 6) {
    out.push_back(',');
    appendUnquoted(out, fields[kV6]);
  }
  if (length >= 7) {
    out.append(",(");
    appendFloat(out, fields[kOffset]);
    out.push_back(',');
    appendFloat(out, fields[kOffset + 1]);
    out.push_back(',');
    appendFloat(out, fields[kOffset + 2]);
    out.push_back(')');
  }
  if (length >= 8) {
    out.push_back(',');
    appendFloat(out, fields[kV8]);
  }
  out.push_back(']');
}

void appendAnimation(std::string& out, const AnimationRecord& record,
                     const FlagWriter& flags) {
  const std::string_view actionId = actionIdOf(record);
  out.push_back('[');
  appendQuoted(out, record.id);
  out.push_back(',');
  flags.append(out, FlagGroup::ActionFlags, record.flags, {}, actionId);
  out.push_back(',');
  flags.append(out, FlagGroup::ActionMasterFlags, record.masterFlags, {},
               actionId);
  ListCursor sequences(record.sequences);
  for (std::string_view line; sequences.nextFilledLine(line);) {
    SequenceFields fields;
    (void)takeFields(line, fields);
    out.push_back(',');
    appendSequence(out, fields, flags, actionId);
  }
  out.append("],\r\n");
}

} // namespace

LoadStatus loadAnimationsText(std::string_view text, Console& console,
                              std::vector<AnimationRecord>& list) {
  printLoading(console, kActionsFile);
  ListCursor cursor(text);
  Warnings warnings(console, kActionsFile);
  const CountLine count = readListStart(cursor, Header::Absent, warnings);
  std::unordered_set<std::string_view> ids;
  bool emptyBefore = false; // the last action had master flags, no sequence
  std::string_view line;
  while (cursor.nextFilledLine(line, warnings)) {
    if (emptyBefore && isPlaceholderLine(line)) {
      emptyBefore = false;
      continue;
    }
    const ActionLine action = readActionLine(line);
    const std::size_t actionLine = cursor.lineNumber();
    AnimationRecord record;
    record.id = action.fields[0];
    record.flags = action.fields[1];
    record.masterFlags = action.fields[2];
    std::size_t sequences = 0;
    const bool counted =
        action.tokens >= 2 && readCount(action.count, sequences);
    const bool firstOfId = ids.insert(record.id).second;
    // Without master flags (three tokens) the record gets 0, which the
    // build then writes.
    if (action.tokens != kActionTokens || !counted ||
        !isInteger(record.flags) || !isInteger(record.masterFlags) ||
        !firstOfId) {
      warnings.at(actionLine);
    }
    if (!counted) {
      // Nothing says where the next action begins.
      list.push_back(record);
      break;
    }
    const std::size_t found = sequenceLinesAhead(cursor, sequences);
    if (found < sequences) {
      warnings.at(actionLine);
    }
    readSequences(cursor, found, warnings, record);
    emptyBefore = action.tokens == kActionTokens && sequences == 0;
    list.push_back(record);
  }
  checkCount(count, ids.size(), warnings);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeAnimations(OutputFolder& folder,
                     const std::vector<AnimationRecord>& list,
                     const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kAnimationsFrame, console, list.size(),
                         [&](std::string& out, std::size_t i) {
                           appendAnimation(out, list[i], flags);
                         });
}

} // namespace morvane
