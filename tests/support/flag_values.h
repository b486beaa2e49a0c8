// Evaluates the flag fields of a module file written in the names mode with
// Python 3, against the definitions of the run's constants module alone.
#ifndef SUPPORT_FLAG_VALUES_H_
#define SUPPORT_FLAG_VALUES_H_

#include "converters/flag_words.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// What Python makes of `expressions` (one a line, such as "troops[0][3]")
/// once the module file `moduleText` has run, its imports left out, with
/// `definitions` (the constants module's), `idNames` (the ID files' names
/// that it imports) and the header functions that flag words call defined:
/// the repr of each value, one a line. Every other name stands for a value
/// of no number, shown "?", which an expression it takes part in gives too:
/// a word without its definition shows.
std::string flagValues(std::string_view moduleText,
                       const std::vector<Definition>& definitions,
                       std::string_view expressions,
                       const std::vector<Definition>& idNames = {});

/// A flag writer of the names mode: words into `sink`, the lists of
/// `context`.
FlagWriter namesModeFlags(WordSink& sink, const FlagContext& context = {});

} // namespace morvane

#endif // SUPPORT_FLAG_VALUES_H_
