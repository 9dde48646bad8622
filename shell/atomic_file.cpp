// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

std::string ErrorText(int error) { return std::strerror(error); }

bool WriteAll(int file, std::string_view text) {
  while (!text.empty()) {
    ssize_t wrote = ::write(file, text.data(), text.size());
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

// A file written over keeps the mode it had; a new one gets what the
// player's umask gives any new file.
mode_t ModeFor(const std::string& path) {
  struct stat facts {};
  if (::stat(path.c_str(), &facts) == 0) {
    return facts.st_mode & 0777;
  }
  // The umask can only be read by setting it, so it is put straight back.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// So that a rename survives a crash of the machine, not only of the game.
void SyncFolder(const fs::path& folder) {
  int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle >= 0) {
    ::fsync(handle);
    ::close(handle);
  }
}

// Where a link leads, followed link by link: a file kept elsewhere and
// linked here (a dotfiles folder's) is written where it lives, even when
// it does not exist yet. 0 with the path itself when it is no link.
int FollowLinks(fs::path& target) {
  // As many as the system itself follows before it gives up.
  constexpr int MostLinks = 40;
  for (int links = 0; links <= MostLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(target, error)) return 0;
    fs::path next = fs::read_symlink(target, error);
    if (error) return error.value();
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return ELOOP;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& reason) {
  fs::path target = path;
  if (int linkError = FollowLinks(target)) {
    reason = "cannot write " + path + ": " + ErrorText(linkError);
    return false;
  }
  std::error_code error;
  fs::path folder = target.parent_path();
  fs::create_directories(folder, error);
  if (error) {
    reason = "cannot make the folder " + folder.string() + ": " + error.message();
    return false;
  }
  std::string temporary = (folder / (target.filename().string() + ".XXXXXX")).string();
  int file = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (file < 0) {
    reason = "cannot write in " + folder.string() + ": " + ErrorText(errno);
    return false;
  }
  bool written =
      ::fchmod(file, ModeFor(target.string())) == 0 && WriteAll(file, text) && ::fsync(file) == 0;
  int writeError = errno;
  if (::close(file) != 0 && written) {
    written = false;
    writeError = errno;
  }
  if (written && ::rename(temporary.c_str(), target.c_str()) != 0) {
    written = false;
    writeError = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    reason = "cannot write " + target.string() + ": " + ErrorText(writeError);
    return false;
  }
  SyncFolder(folder);
  return true;
}
