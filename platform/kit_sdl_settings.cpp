// The player's settings file for the SDL2 kit: where it lives, reading it
// a line at a time with one warning for each line it cannot use, and
// writing it whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit_sdl.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// Far larger than any settings file the game writes; a bigger file is not
// one, and is left alone.
constexpr std::size_t LargestSettingsFile = 64 * 1024;
// Longest stretch of a bad line quoted back in its warning.
constexpr std::size_t LongestQuote = 40;
// No display is wider or taller; X11 itself stops at this.
constexpr int LargestWindowSide = 32767;
constexpr int LargestDisplayNumber = 255;
constexpr int LoudestVolume = 100;

constexpr const char* Header[] = {
    "# Kelvaran's settings, written by the game when the window switches",
    "# between full screen and a window, and when the game ends.",
    "#   fullscreen=yes|no            start on the whole screen, or in a window",
    "#   window_size=WIDTHxHEIGHT     the window's inside in pixels",
    "#   display=N                    the display it opens on, counted from 0",
    "#   renderer=auto|gpu|software   how it draws, as --renderer does",
    "#   sound_volume=0..100          the sound effects' volume",
    "#   music_volume=0..100          the music's volume",
    "#   mute=yes|no                  no sound at all (M switches it)",
};

enum class Key { Fullscreen, WindowSize, Display, Renderer, SoundVolume, MusicVolume, Mute };

struct KeyInfo {
  Key key;
  const char* name;
  // What a value must be, as a warning puts it.
  const char* takes;
};

constexpr KeyInfo Keys[] = {
    {Key::Fullscreen, "fullscreen", "yes or no"},
    {Key::WindowSize, "window_size", "WIDTHxHEIGHT, two whole numbers of pixels"},
    {Key::Display, "display", "a display number from 0"},
    {Key::Renderer, "renderer", "auto, gpu or software"},
    {Key::SoundVolume, "sound_volume", "a whole number from 0 to 100"},
    {Key::MusicVolume, "music_volume", "a whole number from 0 to 100"},
    {Key::Mute, "mute", "yes or no"},
};

struct Switch {
  const char* word;
  bool on;
};

// What the game writes comes first; the rest are what players type.
constexpr Switch Switches[] = {
    {"yes", true}, {"no", false},  {"true", true}, {"false", false},
    {"on", true},  {"off", false}, {"1", true},    {"0", false},
};

std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Control characters show as '?', so a damaged file cannot send the
// terminal escape sequences.
std::string Quote(std::string_view text) {
  std::string quoted(text.substr(0, LongestQuote));
  std::replace_if(
      quoted.begin(), quoted.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, '?');
  return "'" + quoted + (text.size() > LongestQuote ? "...'" : "'");
}

// A whole number from low to high in plain digits: no sign, no spaces.
bool ReadWhole(std::string_view text, int low, int high, int& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return false;
  }
  number = static_cast<int>(value);
  return true;
}

bool ReadSize(std::string_view text, KitSdlSize& size) {
  std::size_t cross = text.find('x');
  return cross != std::string_view::npos &&
         ReadWhole(text.substr(0, cross), 1, LargestWindowSide, size.width) &&
         ReadWhole(text.substr(cross + 1), 1, LargestWindowSide, size.height);
}

bool ReadSwitch(std::string_view text, std::optional<bool>& on) {
  for (const Switch& known : Switches) {
    if (text == known.word) {
      on = known.on;
      return true;
    }
  }
  return false;
}

bool ReadVolume(std::string_view text, std::optional<int>& volume) {
  int number = 0;
  if (!ReadWhole(text, 0, LoudestVolume, number)) {
    return false;
  }
  volume = number;
  return true;
}

// False, with the settings untouched, for a value the key cannot take.
bool ReadValue(Key key, std::string_view value, int line, KitSdlSettings& settings) {
  switch (key) {
    case Key::Fullscreen: return ReadSwitch(value, settings.fullscreen);
    case Key::SoundVolume: return ReadVolume(value, settings.soundVolume);
    case Key::MusicVolume: return ReadVolume(value, settings.musicVolume);
    case Key::Mute: return ReadSwitch(value, settings.muted);
    case Key::WindowSize: {
      KitSdlSize size;
      if (!ReadSize(value, size)) {
        return false;
      }
      settings.windowSize = size;
      settings.windowSizeLine = line;
      return true;
    }
    case Key::Display: {
      int display = 0;
      if (!ReadWhole(value, 0, LargestDisplayNumber, display)) {
        return false;
      }
      settings.display = display;
      settings.displayLine = line;
      return true;
    }
    case Key::Renderer: {
      KitSdlRendererOption option;
      if (!KitSdlParseRendererOption(std::string(value).c_str(), option)) {
        return false;
      }
      settings.renderer = option;
      return true;
    }
  }
  return false;
}

const KeyInfo* FindKey(std::string_view name) {
  auto found = std::find_if(std::begin(Keys), std::end(Keys),
                            [&](const KeyInfo& info) { return name == info.name; });
  return found != std::end(Keys) ? found : nullptr;
}

const char* SwitchWord(bool on) { return on ? "yes" : "no"; }

bool IsHeader(std::string_view line) {
  return std::any_of(std::begin(Header), std::end(Header),
                     [&](const char* ours) { return line == ours; });
}

std::string SizeText(const KitSdlSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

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

}  // namespace

std::string KitSdlSettingsPath(const char* xdgConfigHome, const char* home) {
  fs::path base;
  // A relative XDG_CONFIG_HOME is to be ignored, as if unset.
  if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
    base = xdgConfigHome;
  } else if (home != nullptr && home[0] != '\0') {
    base = fs::path(home) / ".config";
  } else {
    return "";
  }
  return (base / "kelvaran" / "settings.ini").string();
}

std::vector<KitSdlSettingsWarning> KitSdlParseSettings(std::string_view text,
                                                       KitSdlSettings& settings) {
  std::vector<KitSdlSettingsWarning> warnings;
  if (text.starts_with(ByteOrderMark)) {
    text.remove_prefix(ByteOrderMark.size());
  }
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (raw.ends_with('\r')) {
      raw.remove_suffix(1);
    }
    std::string_view line = Trim(raw);
    if (line.empty()) {
      continue;
    }
    if (line.starts_with('#')) {
      if (!IsHeader(raw)) {
        settings.carried.emplace_back(raw);
      }
      continue;
    }
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      warnings.push_back({number, "not a key=value line: " + Quote(line)});
      settings.carried.emplace_back(raw);
      continue;
    }
    std::string_view name = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    const KeyInfo* key = FindKey(name);
    if (key == nullptr) {
      warnings.push_back({number, "unknown key " + Quote(name)});
      settings.carried.emplace_back(raw);
    } else if (!ReadValue(key->key, value, number, settings)) {
      // Kept as typed, so that the player can mend it; it changes nothing.
      warnings.push_back(
          {number, std::string(key->name) + " takes " + key->takes + ", not " + Quote(value)});
      settings.carried.emplace_back(raw);
    }
  }
  return warnings;
}

std::vector<KitSdlSettingsWarning> KitSdlFitSettings(KitSdlSettings& settings,
                                                     const std::vector<KitSdlSize>& usable) {
  std::vector<KitSdlSettingsWarning> warnings;
  if (usable.empty()) {
    return warnings;
  }
  if (settings.display && static_cast<std::size_t>(*settings.display) >= usable.size()) {
    warnings.push_back({settings.displayLine, "display " + std::to_string(*settings.display) +
                                                  " is not connected; the window opens on "
                                                  "display 0"});
    settings.display.reset();
  }
  const KitSdlSize& area = usable[static_cast<std::size_t>(settings.display.value_or(0))];
  if (settings.windowSize &&
      (settings.windowSize->width > area.width || settings.windowSize->height > area.height)) {
    warnings.push_back(
        {settings.windowSizeLine, "a " + SizeText(*settings.windowSize) +
                                      " window is larger than the " + SizeText(area) +
                                      " the display can give it; it opens at the usual "
                                      "size"});
    settings.windowSize.reset();
  }
  return warnings;
}

std::string KitSdlFormatSettings(const KitSdlSettings& settings) {
  std::string text;
  for (const char* line : Header) {
    text += std::string(line) + "\n";
  }
  text += std::string("fullscreen=") + SwitchWord(settings.fullscreen.value_or(false)) + "\n";
  if (settings.windowSize) {
    text += "window_size=" + SizeText(*settings.windowSize) + "\n";
  }
  if (settings.display) {
    text += "display=" + std::to_string(*settings.display) + "\n";
  }
  // Written back only as the player wrote it: the game never pins a
  // renderer on its own.
  if (settings.renderer) {
    text += std::string("renderer=") + KitSdlRendererOptionName(*settings.renderer) + "\n";
  }
  // The game never changes a volume, so only the player's own is written.
  if (settings.soundVolume) {
    text += "sound_volume=" + std::to_string(*settings.soundVolume) + "\n";
  }
  if (settings.musicVolume) {
    text += "music_volume=" + std::to_string(*settings.musicVolume) + "\n";
  }
  if (settings.muted) {
    text += std::string("mute=") + SwitchWord(*settings.muted) + "\n";
  }
  for (const std::string& line : settings.carried) {
    text += line + "\n";
  }
  return text;
}

KitSdlFileState KitSdlReadTextFile(const std::string& path, std::string& text,
                                   std::string& reason) {
  text.clear();
  reason.clear();
  // Not blocking, so that a FIFO in the file's place cannot stall the game.
  int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) {
    if (errno == ENOENT) {
      return KitSdlFileState::Missing;
    }
    reason = ErrorText(errno);
    return KitSdlFileState::Unreadable;
  }
  struct stat facts {};
  if (::fstat(file, &facts) != 0) {
    reason = ErrorText(errno);
  } else if (S_ISDIR(facts.st_mode)) {
    reason = "a folder, not a file";
  } else if (!S_ISREG(facts.st_mode)) {
    reason = "not a regular file";
  } else if (static_cast<std::size_t>(facts.st_size) > LargestSettingsFile) {
    reason = "larger than " + std::to_string(LargestSettingsFile / 1024) +
             " KiB, too large for a settings file";
  }
  char buffer[4096];
  while (reason.empty()) {
    ssize_t got = ::read(file, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      reason = ErrorText(errno);
    } else if (got == 0) {
      break;
    } else if (text.size() + static_cast<std::size_t>(got) > LargestSettingsFile) {
      reason = "too large for a settings file";
    } else {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(file);
  if (!reason.empty()) {
    text.clear();
    return KitSdlFileState::Unreadable;
  }
  return KitSdlFileState::Read;
}

bool KitSdlWriteFileAtomically(const std::string& path, const std::string& text,
                               std::string& reason) {
  fs::path target = path;
  std::error_code error;
  // A settings file kept elsewhere and linked here stays where it is.
  if (fs::is_symlink(target, error)) {
    fs::path resolved = fs::canonical(target, error);
    if (!error) {
      target = resolved;
    }
  }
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
