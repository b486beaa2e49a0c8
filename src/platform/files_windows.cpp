// Windows file calls: inputs read only when they are files on a disk;
// temporary files created with CREATE_NEW, which never opens what exists,
// written in pieces and moved over their target once whole.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN

#include "platform/files.h"

#include <algorithm>
#include <cstdint>
#include <windows.h>

namespace morvane {
namespace {

// Closes the handle it holds when it goes, also when an allocation fails
// while the file is read.
class Handle {
public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle_; }

  /// Closes it now; false when closing reports an error.
  bool close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

private:
  HANDLE handle_;
};

// Opens a file for reading when it is a file on a disk, not a folder (which
// CreateFileW opens only when asked to), a pipe or a device; its size goes
// to `size`.
HANDLE openRegularFile(const std::filesystem::path& path, std::uint64_t& size) {
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return handle;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      GetFileInformationByHandle(handle, &info) == 0 ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
         info.nFileSizeLow;
  return handle;
}

// ReadFile and WriteFile take a 32-bit count.
constexpr std::size_t kLargestCall = std::size_t{1} << 30;

bool writeAll(HANDLE handle, std::string_view contents) {
  while (!contents.empty()) {
    const std::size_t count = std::min(contents.size(), kLargestCall);
    DWORD put = 0;
    // A write that reports no byte written would never end: an error.
    if (WriteFile(handle, contents.data(), static_cast<DWORD>(count), &put,
                  nullptr) == 0 ||
        put == 0) {
      return false;
    }
    contents.remove_prefix(put);
  }
  return true;
}

} // namespace

bool readFile(const std::filesystem::path& path, std::string& contents) {
  contents.clear();
  std::uint64_t expected = 0;
  Handle file(openRegularFile(path, expected));
  if (file.get() == INVALID_HANDLE_VALUE) {
    return false;
  }
  // Room for the size the file has now, no more; a file that grows while
  // it is read is followed to its end.
  if (expected >= contents.max_size()) {
    return false;
  }
  contents.resize(static_cast<std::size_t>(expected));
  std::size_t used = 0;
  for (;;) {
    DWORD got = 0;
    BOOL ok = FALSE;
    if (used < contents.size()) {
      const std::size_t count = std::min(contents.size() - used, kLargestCall);
      ok = ReadFile(file.get(), contents.data() + used,
                    static_cast<DWORD>(count), &got, nullptr);
    } else {
      char more[4096];
      ok = ReadFile(file.get(), more, sizeof more, &got, nullptr);
      if (ok != 0) {
        contents.append(more, got);
      }
    }
    if (ok == 0) {
      contents.clear();
      return false;
    }
    if (got == 0) {
      contents.resize(used); // the end, or a file that shrank
      return true;
    }
    used += got;
  }
}

FolderAccess folderAccess(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return GetLastError() == ERROR_ACCESS_DENIED ? FolderAccess::Refused
                                                 : FolderAccess::Missing;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return FolderAccess::Missing;
  }
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
  const Handle folder(
      CreateFileW(path.c_str(), FILE_TRAVERSE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return folder.get() != INVALID_HANDLE_VALUE ? FolderAccess::Open
                                              : FolderAccess::Refused;
}

bool canOpenForReading(const std::filesystem::path& path) {
  std::uint64_t size = 0;
  return Handle(openRegularFile(path, size)).get() != INVALID_HANDLE_VALUE;
}

ReplacementFile::ReplacementFile(const std::filesystem::path& path)
    : path_(path) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0;
       handle == INVALID_HANDLE_VALUE && attempt < kTemporaryAttempts;
       ++attempt) {
    temporary_ = temporaryPathFor(path, attempt);
    // CREATE_NEW fails on any name that exists, a link included.
    handle = CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr,
                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        return;
      }
    }
  }
  if (handle != INVALID_HANDLE_VALUE) {
    handle_ = handle;
    ok_ = open_ = true;
  }
}

void ReplacementFile::giveUp() {
  if (handle_ != nullptr) {
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
  }
  DeleteFileW(temporary_.c_str());
  ok_ = open_ = false;
}

bool ReplacementFile::write(std::string_view bytes) {
  if (ok_ && !writeAll(static_cast<HANDLE>(handle_), bytes)) {
    giveUp();
  }
  return ok_;
}

bool ReplacementFile::restart() {
  const HANDLE handle = static_cast<HANDLE>(handle_);
  if (ok_ && (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) ==
                  INVALID_SET_FILE_POINTER ||
              SetEndOfFile(handle) == 0)) {
    giveUp();
  }
  return ok_;
}

bool ReplacementFile::commit() {
  if (!ok_) {
    return false;
  }
  const HANDLE handle = static_cast<HANDLE>(handle_);
  handle_ = nullptr;
  if (CloseHandle(handle) == 0 || MoveFileExW(temporary_.c_str(), path_.c_str(),
                                              MOVEFILE_REPLACE_EXISTING) == 0) {
    giveUp();
    return false;
  }
  open_ = false;
  return true;
}

unsigned long currentProcessNumber() {
  return GetCurrentProcessId();
}

} // namespace morvane
