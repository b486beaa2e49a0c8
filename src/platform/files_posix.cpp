// POSIX file calls: inputs opened without blocking and read only when they
// are regular files; temporary files created exclusively, never through a
// link, written whole and renamed over their target.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Reads `size` bytes at `offset` into `data`, or up to the file's end; the
// count read, or -1 on an error.
ssize_t readAt(int fd, char* data, std::size_t size, std::size_t offset) {
  std::size_t used = 0;
  while (used < size) {
    const ssize_t got = ::pread(fd, data + used, size - used,
                                static_cast<off_t>(offset + used));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return -1;
    }
    if (got == 0) {
      break; // the end of the file
    }
    used += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(used);
}

// Below this many bytes a piece is not worth a thread of its own.
constexpr std::size_t kSmallestReadPiece = std::size_t{4} << 20;

// Reads the first `size` bytes of the file into `data`, in pieces side by
// side on up to `readers` threads, the calling one among them; the count
// read from the start without a gap (less than `size` when the file ended
// first), or -1 on an error.
ssize_t readPieces(int fd, char* data, std::size_t size, unsigned readers) {
  const std::size_t pieces = std::clamp<std::size_t>(size / kSmallestReadPiece,
                                                     1, std::max(readers, 1u));
  std::vector<ssize_t> got(pieces, 0);
  const auto readPiece = [&](std::size_t i) {
    const std::size_t begin = size / pieces * i;
    const std::size_t end = i + 1 == pieces ? size : size / pieces * (i + 1);
    got[i] = readAt(fd, data + begin, end - begin, begin);
  };
  std::vector<std::thread> threads;
  threads.reserve(pieces - 1);
  std::size_t inlineFrom = pieces;
  for (std::size_t i = 1; i < pieces; ++i) {
    try {
      threads.emplace_back(readPiece, i);
    } catch (const std::system_error&) {
      inlineFrom = i; // no more threads to be had: the rest read here
      break;
    }
  }
  readPiece(0);
  for (std::size_t i = inlineFrom; i < pieces; ++i) {
    readPiece(i);
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  std::size_t used = 0;
  for (std::size_t i = 0; i < pieces; ++i) {
    if (got[i] < 0) {
      return -1;
    }
    const std::size_t begin = size / pieces * i;
    const std::size_t end = i + 1 == pieces ? size : size / pieces * (i + 1);
    used = begin + static_cast<std::size_t>(got[i]);
    if (used < end) {
      break; // the file ended in this piece
    }
  }
  return static_cast<ssize_t>(used);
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

bool readFile(const std::filesystem::path& path, FileText& contents,
              unsigned readers) {
  contents.clear();
  struct stat info {};
  Descriptor file(openRegularFile(path, info));
  if (file.get() < 0) {
    return false;
  }
  // Room for the size the file has now, no more; a file that grows while
  // it is read is followed to its end.
  const auto expected = static_cast<std::uintmax_t>(info.st_size);
  if (expected >= std::numeric_limits<std::size_t>::max() / 2) {
    return false;
  }
  const auto size = static_cast<std::size_t>(expected);
  const ssize_t read =
      readPieces(file.get(), contents.resizeForOverwrite(size), size, readers);
  if (read < 0) {
    contents.clear();
    return false;
  }
  auto used = static_cast<std::size_t>(read);
  if (used < size) {
    contents.resizeForOverwrite(used); // a file that shrank
    return true;
  }
  for (;;) {
    char more[4096];
    const ssize_t got = readAt(file.get(), more, sizeof more, used);
    if (got < 0) {
      contents.clear();
      return false;
    }
    if (got == 0) {
      return true; // the end
    }
    const auto count = static_cast<std::size_t>(got);
    std::memcpy(contents.resizeForOverwrite(used + count) + used, more, count);
    used += count;
  }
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

ReplacementFile::~ReplacementFile() {
  if (open_) {
    giveUp();
  }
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

bool replaceFile(const std::filesystem::path& path, std::string_view contents) {
  ReplacementFile file(path);
  file.write(contents);
  return file.commit();
}

unsigned long currentProcessNumber() {
  return static_cast<unsigned long>(::getpid());
}

} // namespace morvane
