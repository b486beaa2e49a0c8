// One whole run of the program in its fixed phase order; covered by
// tests/driver/conversion_test.cpp and the end-to-end tests in tests/e2e.
#ifndef DRIVER_CONVERSION_H_
#define DRIVER_CONVERSION_H_

#include "converters/file_kinds.h"
#include "modfile/input_files.h"
#include "platform/console.h"

#include <filesystem>

namespace morvane {

/// What a run does beyond converting the seven files.
struct RunOptions {
  /// Writes operands and the troops' factions and items by the names that
  /// the modification's own list files define, and copies variables.txt.
  bool names = false;
  /// Also converts the files that only this mode reads (the kinds table's
  /// allFilesOnly kinds), after the seven, skipping those that are missing.
  bool allFiles = false;
  /// Threads that each phase's tasks run on; one runs them in order on the
  /// calling thread, as a run has always gone.
  unsigned threads = 1;
};

/// Converts the module text files of `inputs` into module files in
/// `folder` (made when missing), which messages name "reserved", as
/// `options` say, with
/// `records`, empty at first, holding the run's records; prints the closing
/// block on `console` and waits for a key there. Returns the exit status: 1
/// when the run ended early or an output file failed, 0 otherwise.
int runConversion(const InputFiles& inputs, const std::filesystem::path& folder,
                  const RunOptions& options, ModuleSet& records,
                  Console& console);

} // namespace morvane

#endif // DRIVER_CONVERSION_H_
