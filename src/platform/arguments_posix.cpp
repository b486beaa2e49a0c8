// POSIX command-line arguments: argv's bytes, texts and paths alike.
#include "platform/arguments.h"

namespace morvane {

CommandArguments::CommandArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    texts_.emplace_back(argv[i]);
    paths_.emplace_back(texts_.back());
  }
  views_.assign(texts_.begin(), texts_.end());
}

} // namespace morvane
