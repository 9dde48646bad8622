// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/renderer_cache.h"

#include "platform/readable_file.h"
#include "shell/atomic_file.h"

namespace {

constexpr const char* Header =
    "# kelvaran: what auto found when it looked at OpenGL, and what decides it.\n"
    "# Delete the file to have it look again.\n";
constexpr const char* FoundLabel = "gl_renderer ";
// A key is a few dozen short lines.
constexpr FileKind RendererCacheFile{"a renderer cache", 64 * 1024};

}  // namespace

std::string FormatRendererCache(const std::string& key, const std::string& glRenderer) {
  return Header + key + FoundLabel + glRenderer + "\n";
}

// The whole file must be what it would be written as, but for the finding
// itself: one line, not empty.
std::optional<std::string> ReadRendererCache(const std::string& path, const std::string& key) {
  std::string text;
  std::string reason;
  if (path.empty() || ReadWholeFile(path, RendererCacheFile, text, reason) != FileCheck::Ready) {
    return std::nullopt;
  }
  std::string before = FormatRendererCache(key, "");
  before.pop_back();
  if (text.size() <= before.size() + 1 || text.compare(0, before.size(), before) != 0 ||
      text.back() != '\n') {
    return std::nullopt;
  }
  std::string found = text.substr(before.size(), text.size() - before.size() - 1);
  if (found.find('\n') != std::string::npos) {
    return std::nullopt;
  }
  return found;
}

bool WriteRendererCache(const std::string& path, const std::string& key,
                        const std::string& glRenderer) {
  std::string reason;
  return !path.empty() && !glRenderer.empty() && glRenderer.find('\n') == std::string::npos &&
         WriteFileAtomically(path, FormatRendererCache(key, glRenderer), reason);
}
