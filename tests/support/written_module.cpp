/*
 * Runs a writer against an OutputFolder set on a temporary folder and reads the named file back
 * before that folder is removed. The overloads taking a file kind wrap its write function in a
 * ModuleWriter and end in the first writtenModule, which also has Python check the file.
 * writtenOnThreads skips that check and instead gives the folder a thread budget.
 */
#include "support/written_module.h"

#include "modfile/phase.h"
#include "support/module_check.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace morvane {

std::string writtenModule(const ModuleWriter& write, Console& console,
                          std::string_view fileName, std::string_view names,
                          const std::vector<std::string>& texts) {
  const TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  const std::filesystem::path path = folder.path() / fileName;
  EXPECT_TRUE(write(output, console)) << "the writer reported a failure";
  std::string bytes = fileBytes(path);
  // A fault is recorded without leaving the function, so the caller still gets the bytes, and the
  // failure message prints them.
  EXPECT_EQ(moduleCheckFaults(path, names, texts), "") << bytes;
  return bytes;
}

std::string writtenOnThreads(const ModuleWriter& write, Console& console,
                             std::string_view fileName, unsigned threads) {
  const TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  ThreadBudget budget(threads);
  // The folder holds only a pointer to the budget, which therefore has to live until `write` has
  // returned.
  output.budget = &budget;
  output.threads = threads;
  EXPECT_TRUE(write(output, console)) << "the writer reported a failure";
  return fileBytes(folder.path() / fileName);
}

std::string writtenModule(FileKindId id, const ModuleSet& records,
                          Console& console, std::string_view names,
                          const std::vector<std::string>& texts) {
  // A default FlagWriter leaves the names mode's settings untouched.
  return writtenModule(id, records, FlagWriter(), console, names, texts);
}

std::string writtenModule(FileKindId id, const ModuleSet& records,
                          const FlagWriter& flags, Console& console,
                          std::string_view names,
                          const std::vector<std::string>& texts) {
  const FileKind& kind = fileKind(id);
  // Capturing by reference is enough, because the writer is called before writtenModule returns
  // and is not kept.
  return writtenModule(
      [&](OutputFolder& folder, Console& out) {
        return kind.write(folder, records, flags, out);
      },
      console, kind.frame->fileName, names, texts);
}

} // namespace morvane
