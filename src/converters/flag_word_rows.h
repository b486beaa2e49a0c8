// The row types of the flag-word table (flag_word_table.h, generated from
// flag_words.tsv); covered by tests/converters/flag_words_test.cpp.
#ifndef CONVERTERS_FLAG_WORD_ROWS_H_
#define CONVERTERS_FLAG_WORD_ROWS_H_

#include "converters/flag_words.h"

#include <cstdint>
#include <string_view>

namespace morvane {

/// A single named bit (or a unit of bits never split), one value of a field,
/// or a name for an OR of other names.
enum class FlagKind : std::uint8_t { Bit, Field, Alias };

/// How a row is written.
enum class FlagForm : std::uint8_t {
  Word,           // its name, which the constants module defines
  Function,       // name(n), n the field's value shifted down (a header's)
  FunctionHex,    // name(0x...), n in hexadecimal
  FunctionRating, // name(100 - n)
  Shifted,        // (n<<shift): not every header set has the function
  BareName,       // the bare name of record n of a list; name is its prefix
  BareNameCall,   // name(bare name of troop n), or name(n)
  SkinName,       // name (the prefix) + the skin's id, defined as n
  Number,         // no name: the field stays in the number
};

/// Which of the rows that share a value a writer picks.
enum class FlagShare : std::uint8_t {
  Alone,       // no other row of the group has its value
  Default,     // written unless a context rule picks an alternative
  Alternative, // written only where a context rule picks it
};

inline constexpr std::uint16_t kNoDefinition = 0xffff;

struct FlagWordRow {
  std::string_view name;   // the word, function name or prefix (FlagForm)
  std::uint64_t value = 0; // the bits it stands for, in place
  std::uint64_t mask = 0;  // a field's bits; a bit's or an alias's value
  std::uint16_t definition = kNoDefinition; // in kFlagDefinitions, for words
  FlagKind kind = FlagKind::Bit;
  FlagForm form = FlagForm::Word;
  FlagShare share = FlagShare::Alone;
  std::uint8_t shift = 0; // a field's lowest bit
};

/// The rows of one group: kFlagWordRows[first] on, `count` of them.
struct FlagRowRange {
  FlagGroup group = FlagGroup::TroopFlags;
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

/// A name of the constants module with its value as a Python literal.
struct FlagDefinition {
  std::string_view name;
  std::string_view value;
};

/// An event code: a trigger interval with a name.
struct EventCodeRow {
  std::string_view name;
  double value = 0;
  std::uint16_t definition = kNoDefinition;
  FlagShare share = FlagShare::Alone;
};

} // namespace morvane

#endif // CONVERTERS_FLAG_WORD_ROWS_H_
