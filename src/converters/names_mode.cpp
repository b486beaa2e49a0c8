// Which names a module build turns back into the same index. The build
// finds an object by the first record whose id, less its file prefix,
// equals the name ignoring ASCII case; a global variable by the first equal
// entry, case kept; a quick string by the first entry of the same text. A
// bare name comes from an ID file in which every record assigns its name in
// order, so there the last record of a name wins.
#include "converters/names_mode.h"

#include "converters/identifier_lists.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"
#include "platform/files.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace morvane {
namespace {

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& byte : lower) {
    if (byte >= 'A' && byte <= 'Z') {
      byte = static_cast<char>(byte - 'A' + 'a');
    }
  }
  return lower;
}

bool isIdentifierByte(char byte, bool first) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         byte == '_' || (!first && byte >= '0' && byte <= '9');
}

// The keywords of the Python versions that module systems run on.
constexpr std::string_view kPythonKeywords[] = {
    "False", "None",   "True",  "and",      "as",     "assert",   "async",
    "await", "break",  "class", "continue", "def",    "del",      "elif",
    "else",  "except", "exec",  "finally",  "for",    "from",     "global",
    "if",    "import", "in",    "is",       "lambda", "nonlocal", "not",
    "or",    "pass",   "print", "raise",    "return", "try",      "while",
    "with",  "yield"};

bool isPlainPythonName(std::string_view id) {
  if (id.empty() || !isIdentifierByte(id.front(), true)) {
    return false;
  }
  for (const char byte : id) {
    if (!isIdentifierByte(byte, false)) {
      return false;
    }
  }
  return std::find(std::begin(kPythonKeywords), std::end(kPythonKeywords),
                   id) == std::end(kPythonKeywords);
}

// Objects: the id less the file prefix, which a record must carry to have a
// name; matched ignoring case.
void nameObjects(const ListFile& file, IdentifierList& list) {
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < list.ids.size(); ++i) {
    const std::string_view id = list.ids[i];
    if (!id.starts_with(file.filePrefix)) {
      continue; // no name; hides no later record
    }
    const std::string_view name = id.substr(file.filePrefix.size());
    appendEscaped(list.operandNames[i], name);
    list.numbered[i] = !seen.insert(lowerCase(name)).second;
  }
}

// Globals: the whole entry, case kept; an entry that begins with "$" is one
// that a build appends itself, so its operands stay numbered.
void nameVariables(IdentifierList& list) {
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < list.ids.size(); ++i) {
    const std::string_view id = list.ids[i];
    const bool first = seen.insert(id).second;
    if (id.empty() || id.front() == '$') {
      continue;
    }
    appendEscaped(list.operandNames[i], id);
    list.numbered[i] = !first;
  }
}

// Quick strings: "@" and the text, each "_" written as a blank; the build
// turns blanks back into "_". A text holding a tab would come back with a
// "_" in its place, so it stays numbered.
void nameQuickStrings(IdentifierList& list) {
  std::unordered_set<std::string_view> seen;
  for (std::size_t i = 0; i < list.ids.size(); ++i) {
    const std::string_view text = list.ids[i];
    const bool first = seen.insert(text).second;
    if (text.empty() || text.find('\t') != std::string_view::npos) {
      continue;
    }
    std::string blanks(text);
    std::replace(blanks.begin(), blanks.end(), '_', ' ');
    appendEscaped(list.operandNames[i], blanks);
    list.numbered[i] = !first;
  }
}

// Bare names: a plain Python identifier with the file prefix and more, the
// first of its name ignoring case, and the last record of exactly that id.
void nameBare(const ListFile& file, IdentifierList& list) {
  std::unordered_map<std::string_view, std::size_t> last;
  for (std::size_t i = 0; i < list.ids.size(); ++i) {
    last[list.ids[i]] = i;
  }
  for (std::size_t i = 0; i < list.ids.size(); ++i) {
    const std::string_view id = list.ids[i];
    if (!file.filePrefix.empty() && id.size() > file.filePrefix.size() &&
        id.starts_with(file.filePrefix) && !list.numbered[i] &&
        !list.operandNames[i].empty() && last[id] == i &&
        isPlainPythonName(id)) {
      list.bareNames[i] = id;
    }
  }
}

} // namespace

void nameRecords(const ListFile& file, IdentifierList& list) {
  const std::size_t count = list.ids.size();
  list.operandNames.assign(count, std::string());
  list.numbered.assign(count, true);
  list.bareNames.assign(count, std::string_view());
  switch (file.tag) {
  case OperandTag::Variable:
    nameVariables(list);
    break;
  case OperandTag::QuickString:
    nameQuickStrings(list);
    break;
  default:
    nameObjects(file, list);
    nameBare(file, list);
    break;
  }
}

void loadIdentifierList(const InputFiles& inputs, const ListFile& file,
                        Console& console, bool quiet, IdentifierList& list) {
  if (!inputs.read(file.fileName, list.text)) {
    return; // a missing list leaves its operands numbered
  }
  list.present = true;
  Console unheard;
  file.read(list.text, quiet ? unheard : console, list.ids);
  nameRecords(file, list);
}

bool writeVariablesCopy(OutputFolder& folder, const IdentifierLists& lists,
                        Console& console) {
  constexpr std::string_view kVariablesFile = "variables.txt";
  const IdentifierList& variables = listOf(lists, OperandTag::Variable);
  if (!variables.present) {
    return true;
  }
  if (!replaceFile(folder.path / kVariablesFile, variables.text)) {
    printWriteFailed(console, folder.shown(kVariablesFile));
    return false;
  }
  return true;
}

void addIdentifierNames(const IdentifierLists& lists, NameLists& names) {
  for (std::size_t tag = 0; tag < lists.size(); ++tag) {
    const IdentifierList& list = lists[tag];
    if (!list.present) {
      continue;
    }
    NameList& named = names[tag];
    named.filled = true;
    named.names.assign(list.operandNames.begin(), list.operandNames.end());
    named.numbered = list.numbered;
  }
}

void markLaterMatches(NameList& list) {
  std::unordered_set<std::string> seen;
  list.numbered.assign(list.names.size(), false);
  for (std::size_t i = 0; i < list.names.size(); ++i) {
    list.numbered[i] = !seen.insert(lowerCase(list.names[i])).second;
  }
}

std::string_view bareNameFor(std::span<const std::string_view> bareNames,
                             std::string_view token) {
  if (token.empty() || token.size() > 9 ||
      token.find_first_not_of("0123456789") != std::string_view::npos) {
    return {};
  }
  std::size_t index = 0;
  for (const char digit : token) {
    index = index * 10 + static_cast<std::size_t>(digit - '0');
  }
  return index < bareNames.size() ? bareNames[index] : std::string_view();
}

void appendBareNameOrToken(std::string& out,
                           std::span<const std::string_view> bareNames,
                           std::string_view token) {
  const std::string_view name = bareNameFor(bareNames, token);
  if (name.empty()) {
    appendUnquoted(out, token);
  } else {
    out.append(name);
  }
}

} // namespace morvane
