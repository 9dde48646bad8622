// SPDX-License-Identifier: GPL-3.0-or-later
// What auto found when it last looked at OpenGL, kept in the user's cache
// folder under the key of what decides it, so that a start whose machine
// has not changed need not look again. A cache: a file that is missing,
// cannot be read, is damaged or was made under another key is passed over
// without a word, and one that cannot be written is simply not kept. An
// empty path (no home to keep it in) reads as missing and is not written.
#pragma once

#include <optional>
#include <string>

// Its name in the game's cache folder (KelvaranFolder(XdgHome::Cache)).
constexpr const char* RendererCacheFileName = "renderer";

// The file's text: a comment, the key's lines, then the GL_RENDERER found.
std::string FormatRendererCache(const std::string& key, const std::string& glRenderer);

// The GL_RENDERER the file keeps for this key; nullopt for a file that is
// missing, unreadable, damaged, or made under another key.
std::optional<std::string> ReadRendererCache(const std::string& path, const std::string& key);

// Writes the file anew, atomically (a reader never sees half of it); false
// when it cannot be written.
bool WriteRendererCache(const std::string& path, const std::string& key,
                        const std::string& glRenderer);
