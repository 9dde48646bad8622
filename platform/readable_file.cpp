// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = KiB * KiB;

// The largest unit that divides the size exactly is used. 65536 gives "64 KiB", but 1536 gives
// "1536 bytes", because 1536 is not a whole number of KiB.
std::string SizeText(std::size_t bytes) {
  if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
  if (bytes >= KiB && bytes % KiB == 0) return std::to_string(bytes / KiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string TooLarge(const FileKind& kind) {
  return "larger than " + SizeText(kind.largest) + ", too large for " + kind.name;
}

// A descriptor on the file once it has passed every check, with its size
// then, or -1 with why.
int OpenChecked(const std::string& path, const FileKind& kind, FileCheck& check, std::string& why,
                std::size_t* size = nullptr) {
  // check and why are reset first, so every return leaves them consistent. Every failure other
  // than ENOENT stays Refused.
  why.clear();
  check = FileCheck::Refused;
  // O_NONBLOCK lets opening a FIFO with no writer return at once. O_CLOEXEC keeps the descriptor
  // out of child processes.
  int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) {
    // errno is saved before anything else can overwrite it.
    int error = errno;
    if (error == ENOENT) check = FileCheck::Missing;
    why = error == ENOENT ? "no such file" : std::strerror(error);
    return -1;
  }
  struct stat facts {};
  // The checks run with fstat on the open descriptor, so they apply to the very object that was
  // opened, not to whatever the path names later.
  if (::fstat(file, &facts) != 0) {
    why = std::strerror(errno);
  } else if (S_ISDIR(facts.st_mode)) {
    why = "a folder, not a file";
  } else if (!S_ISREG(facts.st_mode)) {
    why = "not a regular file";
  } else if (static_cast<std::size_t>(facts.st_size) > kind.largest) {
    why = TooLarge(kind);
  }
  if (!why.empty()) {
    ::close(file);
    return -1;
  }
  check = FileCheck::Ready;
  // The size is reported only to callers that pass a pointer.
  if (size != nullptr) *size = static_cast<std::size_t>(facts.st_size);
  return file;
}

}  // namespace

// The file is opened and closed again, so a Ready answer can go stale before the path is read.
FileCheck CheckFileToRead(const std::string& path, const FileKind& kind, std::string& why) {
  FileCheck check = FileCheck::Refused;
  int file = OpenChecked(path, kind, check, why);
  if (file >= 0) ::close(file);
  return check;
}

FileCheck ReadWholeFile(const std::string& path, const FileKind& kind, std::string& text,
                        std::string& why) {
  text.clear();
  FileCheck check = FileCheck::Refused;
  int file = OpenChecked(path, kind, check, why);
  if (file < 0) return check;
  char buffer[16 * KiB];
  while (why.empty()) {
    ssize_t got = ::read(file, buffer, sizeof buffer);
    // An interrupted read is retried rather than treated as failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::strerror(errno);
    } else if (got == 0) {
      break;
    } else if (text.size() + static_cast<std::size_t>(got) > kind.largest) {
      // It grew since it was looked at.
      why = TooLarge(kind);
    } else {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(file);
  // Partial text is discarded, so a caller never sees a truncated file as Ready.
  if (!why.empty()) {
    text.clear();
    return FileCheck::Refused;
  }
  return FileCheck::Ready;
}

FileCheck OpenFileStream(const std::string& path, const FileKind& kind, std::ifstream& stream,
                         std::string& why) {
  // Any earlier file on the stream is closed and its error flags are cleared first, so a reused
  // stream starts fresh.
  stream.close();
  stream.clear();
  FileCheck check = FileCheck::Refused;
  int file = OpenChecked(path, kind, check, why);
  if (file < 0) return check;
  // The stream opens the very file the descriptor holds, whatever has been
  // put at the path since it was checked.
  stream.open("/proc/self/fd/" + std::to_string(file), std::ios::binary);
  // errno is captured before close, which may change it.
  int error = errno;
  ::close(file);
  if (!stream.is_open()) {
    why = std::strerror(error);
    return FileCheck::Refused;
  }
  return FileCheck::Ready;
}

FileCheck OpenFileHandle(const std::string& path, const FileKind& kind, std::FILE*& file,
                         std::size_t& size, std::string& why) {
  file = nullptr;
  size = 0;
  FileCheck check = FileCheck::Refused;
  int descriptor = OpenChecked(path, kind, check, why, &size);
  if (descriptor < 0) return check;
  // Opened without blocking for the check; a regular file reads alike either way.
  int flags = ::fcntl(descriptor, F_GETFL);
  // The steps stop at the first failure. On any failure the descriptor is closed here and size is
  // reset to 0.
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      (file = ::fdopen(descriptor, "rb")) == nullptr) {
    why = std::strerror(errno);
    ::close(descriptor);
    size = 0;
    return FileCheck::Refused;
  }
  return FileCheck::Ready;
}
