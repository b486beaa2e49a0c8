// The names mode: the identifier lists of a modification's list files, and
// the rules for which of their names a module build turns back into the
// same index; covered by tests/converters/names_mode_test.cpp.
#ifndef CONVERTERS_NAMES_MODE_H_
#define CONVERTERS_NAMES_MODE_H_

#include "converters/identifier_lists.h"
#include "modfile/input_files.h"
#include "modfile/module_frame.h"
#include "operations/name_lists.h"
#include "platform/console.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The records of one list, in file order, and what the names mode writes
/// for each. Not copyable, not movable: its names may view its text.
struct IdentifierList {
  IdentifierList() = default;
  IdentifierList(const IdentifierList&) = delete;
  IdentifierList& operator=(const IdentifierList&) = delete;

  bool present = false;
  std::string text; // a list file's text, which `bareNames` may view
  /// What stands after the operand form's opening for each record ("sword"
  /// for itm_sword, written "\"itm_sword\""), escaped for a quoted literal;
  /// none where the operand keeps its numbered form: the record has no
  /// name, or a module build would turn its name into another index. Its
  /// size is the count of the records.
  NameTable operandNames;
  /// The record's bare name (its ID constant, for the fields that name
  /// records by index, such as a troop's faction or items), empty where
  /// some build generation would not bind it to this index, and as far as
  /// the last record that has one; views into `bareText` or `text`.
  std::vector<std::string_view> bareNames;
  std::string bareText;
};

/// A kind's records' ids as its module file writes them, by index: views
/// into the records, valid while they live unchanged.
struct ModuleIds {
  std::size_t count = 0;
  std::function<std::string_view(std::size_t index)> at;
  /// The kind keeps its ids cleaned: escaped for a quoted literal already.
  bool escaped = false;
};

/// Walks a list file's ids in file order, handing each to the sink; it may
/// be walked more than once.
using IdWalk = std::function<void(const IdSink& ids)>;

/// How a tag's records are named: the prefix that their ids carry in their
/// file (empty for lists whose file tokens have none), the prefix of their
/// bare names (the module system's ID constants), and the ID file that
/// defines those (empty: none).
struct TagNaming {
  std::string_view filePrefix;
  std::string_view barePrefix;
  std::string_view idFile;
};

/// The naming of every tag, by tag; empty for the tags without records.
extern const std::array<TagNaming, kTagCount> kTagNamings;

/// The naming of `tag`.
inline const TagNaming& tagNaming(OperandTag tag) {
  return kTagNamings[static_cast<std::size_t>(tag)];
}

/// One list per operand tag; a tag without a list file stays not present.
using IdentifierLists = std::array<IdentifierList, kTagCount>;

/// The list of `tag`.
inline const IdentifierList& listOf(const IdentifierLists& lists,
                                    OperandTag tag) {
  return lists[static_cast<std::size_t>(tag)];
}

/// Works out what the names mode writes for each entry of `list`, the
/// global variables or quick strings whose entries `file` reads and `ids`
/// walks.
void nameRecords(const ListFile& file, const IdWalk& ids, IdentifierList& list);

/// Works out the names of a kind's records, whose module ids `ids` gives,
/// as `tag` names them: an operand name for the first record of each id
/// ignoring ASCII case; a bare name (bare prefix and id) for a record whose
/// id is plain lower case ([a-z0-9_]) and shared with no other record
/// ignoring ASCII case, so that every build generation binds it alike.
void nameKindRecords(OperandTag tag, const ModuleIds& ids,
                     IdentifierList& list);

/// Reads the list file `file` when `inputs` holds it, warning on `console`
/// of malformed lines unless `quiet` (a converter reads the file too, and
/// warns), and works out each record's names into `list`.
void loadIdentifierList(const InputFiles& inputs, const ListFile& file,
                        Console& console, bool quiet, IdentifierList& list);

/// The quoted literal of each record's id where a build gives it back (an
/// operand name), else an empty view: the forms that fields naming a
/// record by its id take ("\"town\""), views into `text`.
std::vector<std::string_view> quotedNames(const IdentifierList& list,
                                          std::string& text);

/// Writes `reserved/variables.txt`, a copy of the modification's own as
/// read, so that a module build seeded with it keeps every global's number;
/// nothing when the folder has none. Prints the write error when it fails
/// and returns false.
bool writeVariablesCopy(OutputFolder& folder, const IdentifierLists& lists,
                        Console& console);

/// The ID files that `imports`, a module file's import lines, imports
/// ("ID_troops" for "from ID_troops import *"), in their order.
std::vector<std::string_view> idFilesImported(std::string_view imports);

/// The tag whose ID file is `idFile`, or Plain when none has it.
OperandTag tagOfIdFile(std::string_view idFile);

/// Writes `reserved/<idFile>.py` for the list of `tag`: one line
/// "<bare name> = <index>" for each record that has a bare name, in file
/// order, so that a build's first step finds every bare name the module
/// files use bound to its record. Prints the write error when it fails and
/// returns false.
bool writeIdFile(OutputFolder& folder, std::string_view idFile,
                 const IdentifierList& list, Console& console);

/// Gives each tag that has a list its bare names, and those whose names the
/// records of every run do not give already their operand names.
void addIdentifierNames(const IdentifierLists& lists, NameLists& names);

/// Marks, in a list of names that a module build looks up ignoring ASCII
/// case, every name that an earlier one equals: its operands stay numbered.
void markLaterMatches(NameList& list);

/// The bare name that a token naming a record by its index gives (a troop's
/// faction or item, an item's faction, a presentation's mesh, a map icon's
/// sound): the list's bare name at the index that `token` holds when it is
/// digits only, else an empty view (the token is written as read).
std::string_view bareNameFor(std::span<const std::string_view> bareNames,
                             std::string_view token);

/// Appends `token` as its bare name (bareNameFor), or, where it has none,
/// as an unquoted token (appendUnquoted).
void appendBareNameOrToken(std::string& out,
                           std::span<const std::string_view> bareNames,
                           std::string_view token);

} // namespace morvane

#endif // CONVERTERS_NAMES_MODE_H_
