#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace morvane {
namespace {

// Bytes that a text-mode stream would change: CR LF, a lone LF, NUL, the
// DOS end-of-file byte, high bytes.
constexpr char kBinary[] = "a\r\nb\n\0\x1a\xd5\xfd\r";
const std::string kBinaryBytes(kBinary, sizeof kBinary - 1);

TEST(ReplaceFile, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_scripts.py";
  putFile(path, "an older and longer text of an earlier run");
  ASSERT_TRUE(replaceFile(path, kBinaryBytes));
  EXPECT_EQ(fileBytes(path), kBinaryBytes);
  EXPECT_EQ(folder.entries(), std::set<std::string>{"module_scripts.py"});

  ASSERT_TRUE(replaceFile(path, ""));
  EXPECT_EQ(fileBytes(path), "");
}

TEST(ReplaceFile, CreatesAMissingFile) {
  TempFolder folder;
  ASSERT_TRUE(replaceFile(folder.path() / "new.py", "x = 1\r\n"));
  EXPECT_EQ(fileBytes(folder.path() / "new.py"), "x = 1\r\n");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"new.py"});
}

TEST(ReplaceFile, FailsWhenTheFolderIsMissing) {
  TempFolder folder;
  EXPECT_FALSE(replaceFile(folder.path() / "reserved" / "module_scripts.py",
                           "x = 1\r\n"));
  EXPECT_TRUE(folder.entries().empty());
}

TEST(ReadFile, ReadsEveryByteAsStored) {
  TempFolder folder;
  putFile(folder.path() / "troops.txt", kBinaryBytes);
  putFile(folder.path() / "empty.txt", "");
  std::string contents = "stale";
  ASSERT_TRUE(readFile(folder.path() / "troops.txt", contents));
  EXPECT_EQ(contents, kBinaryBytes);
  ASSERT_TRUE(readFile(folder.path() / "empty.txt", contents));
  EXPECT_EQ(contents, "");
  EXPECT_TRUE(canOpenForReading(folder.path() / "troops.txt"));
}

TEST(ReadFile, FailsForAMissingFileAndForAFolder) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "scripts.txt");
  std::string contents;
  EXPECT_FALSE(readFile(folder.path() / "missing.txt", contents));
  EXPECT_FALSE(canOpenForReading(folder.path() / "missing.txt"));
  EXPECT_FALSE(readFile(folder.path() / "scripts.txt", contents));
}

TEST(CreateFolder, IgnoresAFolderOrFileAlreadyThere) {
  TempFolder folder;
  createFolder(folder.path() / "reserved");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "reserved"));
  createFolder(folder.path() / "reserved");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "reserved"));

  putFile(folder.path() / "plain", "kept");
  createFolder(folder.path() / "plain");
  EXPECT_EQ(fileBytes(folder.path() / "plain"), "kept");
}

} // namespace
} // namespace morvane
