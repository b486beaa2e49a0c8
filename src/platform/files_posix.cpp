// POSIX file calls: inputs opened without blocking and read only when they
// are regular files; temporary files created exclusively, never through a
// link, written in pieces and renamed over their target once whole.
#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

// Closes the descriptor it holds when it goes, also when an allocation
// fails while the file is read.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }

  /// Closes it now; false when closing reports an error.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

// Opens a file for reading when it is a regular file. O_NONBLOCK keeps a
// FIFO without a writer from blocking the open; a FIFO, a device or a folder
// is then refused before any read.
int openRegularFile(const std::filesystem::path& path, struct stat& info) {
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads up to `size` bytes into `data`; the count read, or -1 on an error.
ssize_t readSome(int fd, char* data, std::size_t size) {
  ssize_t got = 0;
  do {
    got = ::read(fd, data, size);
  } while (got < 0 && errno == EINTR);
  return got;
}

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t put = ::write(fd, contents.data(), contents.size());
    if (put < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false; // EFBIG past a size limit, ENOSPC on a full disk
    }
    contents.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

} // namespace

bool readFile(const std::filesystem::path& path, std::string& contents) {
  contents.clear();
  struct stat info {};
  Descriptor file(openRegularFile(path, info));
  if (file.get() < 0) {
    return false;
  }
  // Room for the size the file has now, no more; a file that grows while
  // it is read is followed to its end.
  const auto expected = static_cast<std::uintmax_t>(info.st_size);
  if (expected >= contents.max_size()) {
    return false;
  }
  contents.resize(static_cast<std::size_t>(expected));
  std::size_t used = 0;
  for (;;) {
    ssize_t got = 0;
    if (used < contents.size()) {
      got =
          readSome(file.get(), contents.data() + used, contents.size() - used);
    } else {
      char more[4096];
      got = readSome(file.get(), more, sizeof more);
      if (got > 0) {
        contents.append(more, static_cast<std::size_t>(got));
      }
    }
    if (got < 0) {
      contents.clear();
      return false;
    }
    if (got == 0) {
      contents.resize(used); // the end, or a file that shrank
      return true;
    }
    used += static_cast<std::size_t>(got);
  }
}

FolderAccess folderAccess(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == EACCES ? FolderAccess::Refused : FolderAccess::Missing;
  }
  if (!S_ISDIR(info.st_mode)) {
    return FolderAccess::Missing;
  }
  // Its files are opened through it, which takes search permission.
  return ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0
             ? FolderAccess::Open
             : FolderAccess::Refused;
}

bool canOpenForReading(const std::filesystem::path& path) {
  struct stat info {};
  return Descriptor(openRegularFile(path, info)).get() >= 0;
}

ReplacementFile::ReplacementFile(const std::filesystem::path& path)
    : path_(path) {
  for (unsigned attempt = 0; fd_ < 0 && attempt < kTemporaryAttempts;
       ++attempt) {
    temporary_ = temporaryPathFor(path, attempt);
    // O_EXCL never opens what exists, a link included; mode 0666 less the
    // umask, as fopen gives.
    fd_ = ::open(
        temporary_.c_str(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) {
      return;
    }
  }
  ok_ = open_ = fd_ >= 0;
}

void ReplacementFile::giveUp() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  ::unlink(temporary_.c_str());
  ok_ = open_ = false;
}

bool ReplacementFile::write(std::string_view bytes) {
  if (ok_ && !writeAll(fd_, bytes)) {
    giveUp();
  }
  return ok_;
}

bool ReplacementFile::restart() {
  if (ok_ && (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)) {
    giveUp();
  }
  return ok_;
}

bool ReplacementFile::commit() {
  if (!ok_) {
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    giveUp();
    return false;
  }
  open_ = false;
  return true;
}

unsigned long currentProcessNumber() {
  return static_cast<unsigned long>(::getpid());
}

} // namespace morvane
