#include "support/written_module.h"

#include "support/module_check.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace morvane {

std::string writtenModule(bool (*write)(const std::filesystem::path&),
                          std::string_view fileName, std::string_view names,
                          const std::vector<std::string>& texts) {
  const TempFolder folder;
  const std::filesystem::path path = folder.path() / fileName;
  EXPECT_TRUE(write(folder.path())) << "the writer reported a failure";
  std::string bytes = fileBytes(path);
  EXPECT_TRUE(passesModuleCheck(path, names, texts)) << bytes;
  return bytes;
}

} // namespace morvane
