// Evaluates a written module file with Python 3 as a module build would
// import it, with stand-ins for the modules it imports: the headers' flag
// functions, the ID files' names and the constants module's definitions of
// the words that the writer noted.
#ifndef SUPPORT_MODULE_EVALUATION_H_
#define SUPPORT_MODULE_EVALUATION_H_

#include "converters/flag_words.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// A module that an evaluated file imports with "from <name> import *".
struct StandIn {
  std::string name;
  std::string text;
};

/// A names-mode FlagWriter that notes its words in `sink`, with the lists
/// of `context`.
FlagWriter wordsWriter(WordSink& sink, const FlagContext& context = {});

/// The constants module holding the definitions of `sink`, as the names
/// mode ends it.
StandIn constantsStandIn(const WordSink& sink);

/// An ID file binding each name of `names` that is not empty to its index.
StandIn idFileStandIn(std::string_view idFile,
                      std::span<const std::string_view> names);

/// Runs `moduleText`, written as `fileName`, with Python 3 and returns the
/// repr of `expression` evaluated after it (moduleEvaluation). Each module
/// that the file imports is the one of `standIns` of that name, else the
/// header stand-in (the flag functions of the headers that define them),
/// else empty.
std::string evaluatedModule(std::string_view fileName,
                            std::string_view moduleText,
                            const std::vector<StandIn>& standIns,
                            std::string_view expression);

} // namespace morvane

#endif // SUPPORT_MODULE_EVALUATION_H_
