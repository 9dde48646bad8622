// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own folders under the XDG base directories: its settings in
// the config home, its recordings in the data home, what it may work out
// again in the cache home.
#pragma once

#include <filesystem>
#include <string_view>

enum class XdgHome { Config, Data, Cache };

// The variable that names each home: "XDG_CONFIG_HOME", ...
const char* XdgVariable(XdgHome home);

// <home>/kelvaran/name: $XDG_CONFIG_HOME/kelvaran/name, or
// ~/.config/kelvaran/name when the variable is unset, empty or not
// absolute (so too ~/.local/share and ~/.cache); the folder itself when
// name is empty. As the XDG rules say, a relative path is ignored, HOME's
// too; empty when neither names an absolute folder. Either value may be
// null.
std::filesystem::path KelvaranFolder(XdgHome home, const char* xdgValue, const char* homeValue,
                                     std::string_view name = {});
// The same from the environment.
std::filesystem::path KelvaranFolder(XdgHome home, std::string_view name = {});
