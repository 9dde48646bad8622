#include "shell/xdg_folders.h"

#include <cstdlib>

namespace {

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

const XdgPlace& PlaceOf(XdgHome home) {
  for (const XdgPlace& place : XdgPlaces) {
    if (place.home == home) return place;
  }
  return XdgPlaces[0];
}

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

const char* XdgVariable(XdgHome home) { return PlaceOf(home).variable; }

std::filesystem::path KelvaranFolder(XdgHome home, const char* xdgValue, const char* homeValue) {
  if (Absolute(xdgValue)) return std::filesystem::path(xdgValue) / "kelvaran";
  if (Absolute(homeValue))
    return std::filesystem::path(homeValue) / PlaceOf(home).fallback / "kelvaran";
  return {};
}

std::filesystem::path KelvaranFolder(XdgHome home) {
  return KelvaranFolder(home, std::getenv(XdgVariable(home)), std::getenv("HOME"));
}
