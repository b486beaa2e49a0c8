// File-system calls of the program: whole-file reads of regular files, the
// output folder and files replaced through a temporary file of the run's
// own; covered by tests/platform/files_test.cpp and the hostile tests.
#ifndef PLATFORM_FILES_H_
#define PLATFORM_FILES_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

/// Reads the whole file into `contents` in binary mode; false when it cannot
/// be opened or read (a missing file, no permission) or is not a regular
/// file. A FIFO, a device or a folder counts as a file that cannot be opened:
/// it is opened without blocking and never read.
[[nodiscard]] bool readFile(const std::filesystem::path& path,
                            std::string& contents);

/// True when the file can be opened for reading and is a regular file, by
/// the same rules as readFile.
[[nodiscard]] bool canOpenForReading(const std::filesystem::path& path);

/// What a folder named on the command line is to the program.
enum class FolderAccess : unsigned char {
  Open,    // a folder whose files can be reached
  Missing, // nothing there, or something that is no folder
  Refused, // a folder that cannot be opened (no search permission), or a
           // name that the system refuses to look up
};

/// Tells what `path` is, by the rules of FolderAccess. POSIX: search
/// permission on the folder; Windows: the folder opens for traversal.
FolderAccess folderAccess(const std::filesystem::path& path);

/// Creates one folder; failure (it exists, or cannot be made) is ignored.
void createFolder(const std::filesystem::path& path);

/// A file that replaces `path` once it is written: its pieces go to a new
/// temporary file beside `path`, created exclusively under a name of this
/// process's own (temporaryPathFor), never through a link and never over a
/// file that exists; commit() renames it over `path`, and a file that is
/// given up (not committed, or a failure) is removed, leaving `path` as it
/// was. A failed step fails every later one.
class ReplacementFile {
public:
  /// Creates the temporary file; ok() tells whether that worked.
  explicit ReplacementFile(const std::filesystem::path& path);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  /// True while every step so far has worked.
  bool ok() const { return ok_; }

  /// Appends `bytes`; false when the write fails (a full disk, a size
  /// limit).
  bool write(std::string_view bytes);

  /// Empties the temporary file, to be written again from its start.
  bool restart();

  /// Closes the temporary file and renames it over `path`; false (and
  /// `path` untouched) when that or any earlier step failed.
  [[nodiscard]] bool commit();

private:
  void giveUp();

  std::filesystem::path path_;
  std::filesystem::path temporary_;
#if defined(_WIN32)
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  bool ok_ = false;
  bool open_ = false;
};

/// Writes `contents` to a new temporary file beside `path` and renames it
/// over `path` once it is complete, so `path` holds either its old or its
/// new contents and is then a regular file (a link there is replaced, never
/// written through). The temporary file is created exclusively under a name
/// of this process's own (temporaryPathFor), never through a link and never
/// over a file that exists, and it is removed when any step fails. False
/// (and `path` untouched) when any step fails.
[[nodiscard]] bool replaceFile(const std::filesystem::path& path,
                               std::string_view contents);

/// The temporary file that a ReplacementFile tries in its `attempt`-th place
/// for `path`: `path` followed by ".", this process's number, ".", the attempt
/// and ".tmp". A later attempt is tried when the name is taken.
std::filesystem::path temporaryPathFor(const std::filesystem::path& path,
                                       unsigned attempt);

/// How many names a ReplacementFile tries before it gives up.
inline constexpr unsigned kTemporaryAttempts = 100;

/// The number of this process, which no other running process has.
unsigned long currentProcessNumber();

} // namespace morvane

#endif // PLATFORM_FILES_H_
