// SPDX-License-Identifier: GPL-3.0-or-later
// Files read from outside (the map, pictures, settings, recordings), each
// checked before a byte of it is read: opened without blocking, so a FIFO
// in its place never hangs the game; a regular file, so a link to
// /dev/zero cannot feed it without end; no larger than its kind can be.
// When a file will not do, the reason given is the real one. Plain POSIX
// file work with no SDL in it, so the kit reads its pictures with it too.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>

// A kind of file the program reads, and the largest it takes.
struct FileKind {
  // As a refusal names it: "a settings file".
  const char* name;
  std::size_t largest;
};

enum class FileCheck {
  Ready,
  // Nothing at the path.
  Missing,
  // Something is there that will not do, or cannot be opened.
  Refused,
};

// Whether path can be read as a file of kind, without reading it. why is
// empty when Ready, else one of "no such file", "a folder, not a file",
// "not a regular file", "larger than 64 KiB, too large for a settings
// file", or the system's own words ("Permission denied", "File name too
// long").
FileCheck CheckFileToRead(const std::string& path, const FileKind& kind, std::string& why);

// The whole file; text is empty unless Ready.
FileCheck ReadWholeFile(const std::string& path, const FileKind& kind, std::string& text,
                        std::string& why);

// The file, checked, opened as a stream (binary) for a reader that takes
// it a line at a time; stream is closed unless Ready.
FileCheck OpenFileStream(const std::string& path, const FileKind& kind, std::ifstream& stream,
                         std::string& why);

// The file, checked, as a C stream (binary) for a reader that takes it as
// it goes, as SDL does; file is null unless Ready, else the caller's to
// close. size is its size when it was checked.
FileCheck OpenFileHandle(const std::string& path, const FileKind& kind, std::FILE*& file,
                         std::size_t& size, std::string& why);
