// The program's entry: the command line, the data folder, the window's
// settings and the file that keeps them, what auto last found of OpenGL,
// then the game, recorded, or a recording watched.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/data_files.h"
#include "platform/kit_sdl.h"
#include "shell/command_line.h"
#include "shell/data_folder.h"
#include "shell/frame_loop.h"
#include "shell/recording.h"
#include "shell/recording_file.h"
#include "shell/recording_folder.h"
#include "shell/renderer_cache.h"
#include "shell/watch.h"

namespace {

// A mistake on the command line, told apart from a failure to run.
constexpr int UsageStatus = 2;

bool EnterDataFolder(const std::string& chosen) {
  DataPlaces places{chosen, ExecutableFolder(), KELVARAN_INSTALLED_DATA_DIR};
  std::string problem;
  std::filesystem::path folder = FindDataFolder(places, problem);
  std::error_code error;
  if (!folder.empty()) std::filesystem::current_path(folder, error);
  if (folder.empty() || error) {
    if (error) problem = "cannot enter " + folder.string() + ": " + error.message();
    std::fprintf(stderr, "kelvaran: %s\n", problem.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  std::string problem;
  if (!ReadCommandLine(argc, argv, line, problem)) {
    std::fprintf(stderr, "kelvaran: %s\n%s", problem.c_str(), CommandLineUsage().c_str());
    return UsageStatus;
  }
  if (line.action == "help") {
    std::fputs(CommandLineUsage().c_str(), stdout);
    return 0;
  }
  if (line.action == "version") {
    std::printf("kelvaran %s\n", KELVARAN_VERSION);
    return 0;
  }
  KitSdlRendererOption renderer = KitSdlRendererOption::Auto;
  if (!line.renderer.empty() && !KitSdlParseRendererOption(line.renderer.c_str(), renderer)) {
    std::fprintf(stderr, "kelvaran: --renderer takes auto, gpu or software, not '%s'\n%s",
                 line.renderer.c_str(), CommandLineUsage().c_str());
    return UsageStatus;
  }
  // Opened before the data folder is entered, so that a relative path
  // means what the player typed.
  RecordingToPlay watched;
  if (!line.watch.empty()) {
    if (!OpenRecording(line.watch, KELVARAN_VERSION, true, watched, problem)) {
      std::fprintf(stderr, "kelvaran: %s\n", problem.c_str());
      return UsageStatus;
    }
    for (const std::string& warning : watched.warnings) {
      std::fprintf(stderr, "kelvaran: warning: %s\n", warning.c_str());
    }
  }
  // One reading of the clock seeds the game and names its recording.
  std::time_t now = std::time(nullptr);
  unsigned seed = static_cast<unsigned>(now);
  std::optional<RecordingStart> recording;
  if (line.watch.empty() && line.record.empty()) {
    recording = RecordingStart{RecordingFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                               KELVARAN_VERSION, seed, now};
  }
  // The game opens its files by relative paths, so it runs from its data.
  if (!EnterDataFolder(line.dataDir)) return 1;
  std::string settings = KitSdlSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (settings.empty()) {
    std::fputs(
        "kelvaran: warning: neither XDG_CONFIG_HOME nor HOME names a folder for the "
        "settings; they are not saved\n",
        stderr);
  }
  KitSdlUseSettingsFile(settings);
  // What the command line says outweighs the settings file, for this run.
  if (!line.renderer.empty()) KitSdlSetRendererChoice(renderer);
  KitSdlSetVerbose(!line.verbose.empty());
  if (!line.window.empty()) KitSdlSetFullscreen(line.window == "fullscreen");
  KitSdlSetWindowIcon(WindowIconPicture);
  // Auto need not look at OpenGL again while nothing that decides what it
  // finds has changed.
  std::string rendererCache = RendererCachePath(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  std::string rendererKey = rendererCache.empty() ? "" : KitSdlRendererProbeKey();
  if (!rendererKey.empty())
    KitSdlRememberRendererProbe(ReadRendererCache(rendererCache, rendererKey));
  int status = line.watch.empty() ? RunGame(seed, recording)
                                  : WatchRecording(watched.header.seed, watched.stream);
  std::optional<std::string> found = KitSdlRendererProbeFound();
  if (found && !rendererKey.empty()) WriteRendererCache(rendererCache, rendererKey, *found);
  std::string failure = KitSdlInitFailure();
  if (!failure.empty()) {
    std::fprintf(stderr, "kelvaran: cannot open the game's window: %s\n", failure.c_str());
    return 1;
  }
  return status;
}
