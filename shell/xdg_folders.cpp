// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/xdg_folders.h"

#include <cstdlib>

namespace {

// Each home's environment variable, and the path below HOME that is used when that variable is not
// absolute.
struct XdgPlace {
  XdgHome home;
  const char* variable;
  // Below HOME when the variable does not do.
  const char* fallback;
};

constexpr XdgPlace XdgPlaces[] = {
    {XdgHome::Config, "XDG_CONFIG_HOME", ".config"},
    {XdgHome::Data, "XDG_DATA_HOME", ".local/share"},
    {XdgHome::Cache, "XDG_CACHE_HOME", ".cache"},
};

// Linear search over the three places; an enum value outside them falls back to the config entry.
const XdgPlace& PlaceOf(XdgHome home) {
  for (const XdgPlace& place : XdgPlaces) {
    if (place.home == home) return place;
  }
  return XdgPlaces[0];
}

// Null, empty or relative values fail, so an unset or relative XDG setting falls through to HOME.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

const char* XdgVariable(XdgHome home) { return PlaceOf(home).variable; }

std::filesystem::path KelvaranFolder(XdgHome home, const char* xdgValue, const char* homeValue,
                                     std::string_view name) {
  std::filesystem::path base;
  if (Absolute(xdgValue)) {
    base = xdgValue;
  } else if (Absolute(homeValue)) {
    base = std::filesystem::path(homeValue) / PlaceOf(home).fallback;
  } else {
    return {};
  }
  // With XDG_DATA_HOME unset, HOME /home/a and name "recordings", this gives
  // /home/a/.local/share/kelvaran/recordings.
  std::filesystem::path folder = base / "kelvaran";
  return name.empty() ? folder : folder / name;
}

std::filesystem::path KelvaranFolder(XdgHome home, std::string_view name) {
  return KelvaranFolder(home, std::getenv(XdgVariable(home)), std::getenv("HOME"), name);
}
