/*
 * Exercises the file helpers on a real disk, mostly inside a fresh TempFolder per test. The usual
 * path is to set up the folder with putFile, call the helper, then compare the bytes from
 * fileBytes and the folder's entries with what must be there. The replaceFile cases pin down a
 * write to a temporary name followed by a rename onto the target, so they check leftovers as well
 * as contents. Tests that need file modes, a FIFO or a device are compiled only outside Windows.
 */
#include "platform/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace morvane {
namespace {

// Bytes that a text-mode stream would change: CR LF, a lone LF, NUL, the
// DOS end-of-file byte, high bytes.
constexpr char kBinary[] = "a\r\nb\n\0\x1a\xd5\xfd\r";
// The length is passed because building from the pointer alone would stop at the NUL, after 5 of
// the 10 bytes; the subtracted 1 is the literal's own terminator.
const std::string kBinaryBytes(kBinary, sizeof kBinary - 1);

// The old text is longer than the new one, so writing over it in place without truncating would
// leave a tail that the comparison catches.
TEST(ReplaceFile, ReplacesAnExistingFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_scripts.py";
  putFile(path, "an older and longer text of an earlier run");
  ASSERT_TRUE(replaceFile(path, kBinaryBytes));
  EXPECT_EQ(fileBytes(path), kBinaryBytes);
  EXPECT_EQ(folder.entries(), std::set<std::string>{"module_scripts.py"});

  // Empty contents are a valid write: the target must end up empty, not keep the bytes of the call
  // before.
  ASSERT_TRUE(replaceFile(path, ""));
  EXPECT_EQ(fileBytes(path), "");
}

TEST(ReplaceFile, CreatesAMissingFile) {
  TempFolder folder;
  ASSERT_TRUE(replaceFile(folder.path() / "new.py", "x = 1\r\n"));
  EXPECT_EQ(fileBytes(folder.path() / "new.py"), "x = 1\r\n");
  EXPECT_EQ(folder.entries(), std::set<std::string>{"new.py"});
}

// The empty listing also shows that replaceFile does not make the missing parent folder on its way
// to failing.
TEST(ReplaceFile, FailsWhenTheFolderIsMissing) {
  TempFolder folder;
  EXPECT_FALSE(replaceFile(folder.path() / "reserved" / "module_scripts.py",
                           "x = 1\r\n"));
  EXPECT_TRUE(folder.entries().empty());
}

TEST(ReplaceFile, TakesTheNextNameWhenTheFirstAreTakenAndTouchesNoneOfThem) {
  TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_scripts.py";
  const std::filesystem::path outside = folder.path() / "outside.txt";
  putFile(outside, "kept");
  // The target's name is listed before it exists, because the set describes the folder after
  // replaceFile has succeeded.
  std::set<std::string> expected = {"module_scripts.py", "outside.txt"};
  // A stale file of an earlier process of the same number, links to a file
  // outside and to a name that does not exist, and the fixed name of old.
  putFile(temporaryPathFor(path, 0), "stale");
  // Opening such a name without insisting on a new file would follow the link and overwrite
  // outside.txt. The dangling link is the harder case: following it would create
  // made_through_a_link, which the expected set does not hold.
  std::filesystem::create_symlink(outside, temporaryPathFor(path, 1));
  std::filesystem::create_symlink(folder.path() / "made_through_a_link",
                                  temporaryPathFor(path, 2));
  std::filesystem::create_symlink(outside,
                                  folder.path() / "module_scripts.py.tmp");
  // Attempts 0, 1 and 2 are occupied, so attempt 3 is the first free name; it must be gone again
  // after the rename, hence its absence from the set.
  for (unsigned attempt = 0; attempt < 3; ++attempt) {
    expected.insert(temporaryPathFor(path, attempt).filename().string());
  }
  expected.insert("module_scripts.py.tmp");

  ASSERT_TRUE(replaceFile(path, kBinaryBytes));
  EXPECT_EQ(fileBytes(path), kBinaryBytes);
  EXPECT_EQ(fileBytes(outside), "kept");
  EXPECT_EQ(fileBytes(temporaryPathFor(path, 0)), "stale");
  EXPECT_TRUE(std::filesystem::is_symlink(temporaryPathFor(path, 1)));
  EXPECT_EQ(folder.entries(), expected);
}

TEST(ReplaceFile, FailsWhenEveryNameIsTakenAndLeavesTheTargetAsItWas) {
  TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_troops.py";
  putFile(path, "old");
  for (unsigned attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    putFile(temporaryPathFor(path, attempt), "");
  }
  EXPECT_FALSE(replaceFile(path, "new"));
  EXPECT_EQ(fileBytes(path), "old");
  // One file per attempt plus the target. The entries form a set, so the sum holds only if each
  // attempt number gives a different name.
  EXPECT_EQ(folder.entries().size(), kTemporaryAttempts + 1);
}

TEST(ReplaceFile, NamesTemporaryFilesByFileProcessAndAttempt) {
  const std::string process = std::to_string(currentProcessNumber());
  // The temporary file stays in the target's own folder, which keeps the rename within one
  // directory.
  EXPECT_EQ(temporaryPathFor(std::filesystem::path("reserved") / "a.py", 0),
            std::filesystem::path("reserved") / ("a.py." + process + ".0.tmp"));
  EXPECT_EQ(temporaryPathFor("b.py", 17), "b.py." + process + ".17.tmp");
}

TEST(ReplaceFile, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
  TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_scripts.py";
  const std::filesystem::path outside = folder.path() / "outside.txt";
  putFile(outside, "kept");
  std::filesystem::create_symlink(outside, path);
  ASSERT_TRUE(replaceFile(path, "x = 1\r\n"));
  // Asked separately because is_regular_file follows links and would also be true for a link to
  // outside.txt.
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  EXPECT_EQ(fileBytes(path), "x = 1\r\n");
  EXPECT_EQ(fileBytes(outside), "kept");
}

TEST(ReplaceFile, RemovesItsTemporaryFileWhenTheRenameFails) {
  TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_scripts.py";
  // A folder cannot be replaced by renaming a file onto it, so the failure comes after the
  // temporary file has been written.
  std::filesystem::create_directory(path);
  putFile(path / "keep.txt", "kept");
  EXPECT_FALSE(replaceFile(path, "x = 1\r\n"));
  EXPECT_EQ(folder.entries(), std::set<std::string>{"module_scripts.py"});
  EXPECT_EQ(fileBytes(path / "keep.txt"), "kept");
}

#if !defined(_WIN32)
TEST(ReplaceFile, GivesTheFileTheModeThatFopenWould) {
  TempFolder folder;
  const std::filesystem::path path = folder.path() / "module_scripts.py";
  // fopen asks for 0666, and a mask of 022 leaves 0644. The mask belongs to the whole process, so
  // it is put back before the first ASSERT, which would leave the function on failure.
  const mode_t mask = ::umask(022);
  const bool written = replaceFile(path, "x = 1\r\n");
  ::umask(mask);
  ASSERT_TRUE(written);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}
#endif

TEST(ReadFile, ReadsEveryByteAsStored) {
  TempFolder folder;
  putFile(folder.path() / "troops.txt", kBinaryBytes);
  putFile(folder.path() / "empty.txt", "");
  // The old value shows that readFile replaces the string instead of appending; the empty file
  // then has to clear the bytes of the first read and still report success.
  std::string contents = "stale";
  ASSERT_TRUE(readFile(folder.path() / "troops.txt", contents));
  EXPECT_EQ(contents, kBinaryBytes);
  ASSERT_TRUE(readFile(folder.path() / "empty.txt", contents));
  EXPECT_EQ(contents, "");
  EXPECT_TRUE(canOpenForReading(folder.path() / "troops.txt"));
}

TEST(ReadFile, FailsForAMissingFileAndForAFolder) {
  TempFolder folder;
  // POSIX systems let a folder be opened for reading and fail only at the read, so a successful
  // open is not enough for canOpenForReading to answer true.
  std::filesystem::create_directory(folder.path() / "scripts.txt");
  std::string contents;
  EXPECT_FALSE(readFile(folder.path() / "missing.txt", contents));
  EXPECT_FALSE(canOpenForReading(folder.path() / "missing.txt"));
  EXPECT_FALSE(readFile(folder.path() / "scripts.txt", contents));
  EXPECT_FALSE(canOpenForReading(folder.path() / "scripts.txt"));
}

#if !defined(_WIN32)
// A FIFO would block the open or the read for good, a device would give
// bytes until memory runs out: neither is read.
TEST(ReadFile, RefusesAFifoAndADeviceWithoutBlocking) {
  TempFolder folder;
  const std::filesystem::path fifo = folder.path() / "troops.txt";
  // Nobody holds the writing end, so a plain blocking open for reading would wait here forever.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path device = folder.path() / "scripts.txt";
  std::filesystem::create_symlink("/dev/zero", device);
  putFile(folder.path() / "real.txt", "text");
  std::filesystem::create_symlink(folder.path() / "real.txt",
                                  folder.path() / "linked.txt");
  for (const std::filesystem::path& path : {fifo, device}) {
    SCOPED_TRACE(path.string());
    // A refused read must also clear the string, so a caller never sees the earlier contents.
    std::string contents = "stale";
    EXPECT_FALSE(readFile(path, contents));
    EXPECT_EQ(contents, "");
    EXPECT_FALSE(canOpenForReading(path));
  }
  // A link to a regular file is that file.
  std::string contents;
  ASSERT_TRUE(readFile(folder.path() / "linked.txt", contents));
  EXPECT_EQ(contents, "text");
  EXPECT_TRUE(canOpenForReading(folder.path() / "linked.txt"));
}
#endif

TEST(CreateFolder, IgnoresAFolderOrFileAlreadyThere) {
  TempFolder folder;
  createFolder(folder.path() / "reserved");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "reserved"));
  createFolder(folder.path() / "reserved");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "reserved"));

  // With a plain file in the way, the call must neither throw nor touch the file's bytes.
  putFile(folder.path() / "plain", "kept");
  createFolder(folder.path() / "plain");
  EXPECT_EQ(fileBytes(folder.path() / "plain"), "kept");
}

} // namespace
} // namespace morvane
