// What the converters of factions, quests, party templates and parties
// share: a record's id less its file prefix, checked against what the
// build gives back; a record section read as one stream of tokens. Covered
// by the tests of those four.
#ifndef CONVERTERS_RECORD_FIELDS_H_
#define CONVERTERS_RECORD_FIELDS_H_

#include "modfile/list_cursor.h"
#include "modfile/module_text.h"

#include <cstddef>
#include <string_view>

namespace morvane {

/// How the build writes a record's id after its file prefix.
enum class IdField : unsigned char {
  AsGiven,   // as the module file gives it
  Converted, // through its identifier conversion (lower case, ...)
};

/// A record's id as its module file writes it: `token` less `prefix`, or
/// the whole token when it lacks the prefix. Warns at `lineNumber` when it
/// lacks the prefix (the build would add one) or when the build's
/// identifier conversion would change a Converted id.
std::string_view recordId(std::string_view token, std::string_view prefix,
                          IdField field, std::size_t lineNumber,
                          Warnings& warnings);

/// Whether the build gives a name back as `token`: it turns the blanks and
/// tabs of names (the names of factions, ranks, party templates and
/// parties) into "_", so a token that holds a tab cannot come back.
bool isBuildName(std::string_view token);

/// The tokens of a record section read as one stream, over whatever lines
/// they stand on. None of these layouts has a blank line inside or between
/// records, so each blank line that the stream passes between two tokens
/// is warned about; blank lines after the last token are not.
class TokenStream {
public:
  TokenStream(ListCursor& cursor, Warnings& warnings)
      : cursor_(cursor), warnings_(warnings), lastLine_(cursor.lineNumber()) {}

  /// Sets `token` to the next token; false at the end of the text.
  bool next(std::string_view& token);

  /// Tells the stream that the cursor has read lines of its own, up to the
  /// line it read last.
  void linesRead() { lastLine_ = cursor_.lineNumber(); }

private:
  ListCursor& cursor_;
  Warnings& warnings_;
  std::size_t lastLine_;
};

} // namespace morvane

#endif // CONVERTERS_RECORD_FIELDS_H_
