// The names mode: the identifier lists of a modification's list files, and
// the rules for which of their names a module build turns back into the
// same index; covered by tests/converters/names_mode_test.cpp.
#ifndef CONVERTERS_NAMES_MODE_H_
#define CONVERTERS_NAMES_MODE_H_

#include "modfile/input_files.h"
#include "modfile/module_frame.h"
#include "operations/name_lists.h"
#include "platform/console.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The records of one list file, in file order, and what the names mode
/// writes for each. Not copyable, not movable: its ids view its text.
struct IdentifierList {
  IdentifierList() = default;
  IdentifierList(const IdentifierList&) = delete;
  IdentifierList& operator=(const IdentifierList&) = delete;

  bool present = false;
  std::string text;                  // the file's text, which `ids` view
  std::vector<std::string_view> ids; // each record's id as read
  /// What stands after the operand form's opening ("sword" for itm_sword,
  /// written "\"itm_sword\""), escaped for a quoted literal.
  std::vector<std::string> operandNames;
  /// Set where the operand keeps its numbered form: the record has no name,
  /// or a module build would turn its name into another index.
  std::vector<bool> numbered;
  /// The id as a bare Python name (for the fields that name records by
  /// index, such as a troop's faction or items), empty where
  /// the module system's ID files would not bind it to this index.
  std::vector<std::string_view> bareNames;
};

/// One list per operand tag; a tag without a list file stays not present.
using IdentifierLists = std::array<IdentifierList, kTagCount>;

/// The list of `tag`.
inline const IdentifierList& listOf(const IdentifierLists& lists,
                                    OperandTag tag) {
  return lists[static_cast<std::size_t>(tag)];
}

struct ListFile;

/// Works out what the names mode writes for each record of `list`, whose
/// ids `file` read.
void nameRecords(const ListFile& file, IdentifierList& list);

/// Reads the list file `file` when `inputs` holds it, warning on `console`
/// of malformed lines unless `quiet` (a converter reads the file too, and
/// warns), and works out each record's names into `list`.
void loadIdentifierList(const InputFiles& inputs, const ListFile& file,
                        Console& console, bool quiet, IdentifierList& list);

/// Writes `reserved/variables.txt`, a copy of the modification's own as
/// read, so that a module build seeded with it keeps every global's number;
/// nothing when the folder has none. Prints the write error when it fails
/// and returns false.
bool writeVariablesCopy(OutputFolder& folder, const IdentifierLists& lists,
                        Console& console);

/// Gives each tag that has a list its names.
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
