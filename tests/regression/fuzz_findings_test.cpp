// Inputs that the fuzz targets found faults with, kept so the faults stay
// fixed; each case names what went wrong. Run under the sanitize preset,
// where undefined behaviour stops the test.
#include "converters/strings.h"
#include "modfile/module_frame.h"
#include "platform/files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace morvane {
namespace {

class FuzzFinding : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("morvane-findings-" + std::to_string(std::random_device{}()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
};

// A plain ASCII file needs no encoding line; copying the empty line passed a
// null pointer to memcpy.
TEST_F(FuzzFinding, AsciiFileWithoutEncodingLine) {
  OutputFolder output{folder_, folder_, {}, {}};
  Console console;
  ASSERT_TRUE(writeModuleFile(output, kStringsFrame, console, 0, {}));
  std::string written;
  ASSERT_TRUE(readFile(folder_ / "module_strings.py", written));
  EXPECT_EQ(written, "strings = [\r\n]");
}

} // namespace
} // namespace morvane
