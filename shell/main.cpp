// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the command line, the data folder, the settings
// file and the kit's files, what auto last found of OpenGL, then the game,
// recorded, or a recording watched; every failure below comes back here,
// to be said once the kit has shut down.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "core/data_files.h"
#include "platform/kit_sdl.h"
#include "shell/aids.h"
#include "shell/assets.h"
#include "shell/data_folder.h"
#include "shell/frame_loop.h"
#include "shell/game_options.h"
#include "shell/kit_files.h"
#include "shell/kit_news.h"
#include "shell/language_choice.h"
#include "shell/messages.h"
#include "shell/opponent_choice.h"
#include "shell/recording.h"
#include "shell/recording_file.h"
#include "shell/recording_folder.h"
#include "shell/renderer_cache.h"
#include "shell/settings_file.h"
#include "shell/sound.h"
#include "shell/unfinished_battle.h"
#include "shell/watch.h"
#include "shell/xdg_folders.h"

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
    Say(problem);
    return false;
  }
  return true;
}

// What the command line says outweighs the settings file, for this run.
void HandKitTheCommandLine(const GameOptions& options) {
  KitSdlRendererOption renderer = KitSdlRendererOption::Auto;
  if (KitSdlParseRendererOption(options.renderer.c_str(), renderer)) {
    KitSdlSetRendererChoice(renderer);
  }
  KitSdlSetVerbose(options.verbose);
  if (!options.window.empty()) KitSdlSetFullscreen(options.window == "fullscreen");
  if (options.mute) KitSdlSetMuted(true);
}

}  // namespace

int main(int argc, char** argv) {
  GameOptions options;
  if (std::optional<int> status = ReadGameCommandLine(argc, argv, KELVARAN_VERSION, options)) {
    return *status;
  }
  // Opened before the data folder is entered, so that a relative path
  // means what the player typed.
  RecordingToPlay watched;
  if (!options.watch.empty()) {
    std::string problem;
    if (!OpenRecording(options.watch, KELVARAN_VERSION, true, watched, problem)) {
      Say(problem);
      return UsageStatus;
    }
    for (const std::string& warning : watched.warnings) Warn(warning);
  }
  // One reading of the clock seeds the game and names its recording.
  std::time_t now = std::time(nullptr);
  unsigned seed = static_cast<unsigned>(now);
  std::optional<RecordingStart> recording;
  bool continueNow = false;
  // Why the newest battle begun is not offered to go on, if it is not.
  std::string notOffered;
  if (options.watch.empty() && !options.noRecord) {
    recording = RecordingStart{
        KelvaranFolder(XdgHome::Data, RecordingsFolderName), KELVARAN_VERSION, seed, now, {}};
    // A battle goes on in its own recording, so only a recorded game
    // offers one.
    FindUnfinishedBattle(recording->folder, KELVARAN_VERSION, notOffered);
    if (Unfinished.offered) recording->spared = Unfinished.path.filename().string();
    continueNow = options.continuing && Unfinished.offered;
  }
  if (options.continuing && !continueNow) {
    if (notOffered.empty()) {
      Say("there is no unfinished battle to go on with; a new one starts");
    } else {
      Warn(notOffered + "; a new one starts");
    }
  } else if (!notOffered.empty() && options.verbose) {
    Say(notOffered);
  }
  // The game opens its files by relative paths, so it runs from its data.
  if (!EnterDataFolder(options.dataDir)) return 1;
  StartKitFiles();
  LoadSettingsFile(KelvaranFolder(XdgHome::Config, SettingsFileName).string());
  // A recording is shown in the language it was drawn in.
  TextLanguage =
      options.watch.empty() ? PlayersLanguage(options.language) : watched.header.language;
  if (recording) recording->language = TextLanguage;
  HandKitTheCommandLine(options);
  if (options.watch.empty()) {
    UseAidsOfSettings();
    UseOpponentOfPlayer(options.opponent);
    if (recording) {
      recording->aids = AidsHeaderWords(*Aids);
      recording->opponent = OpponentHeaderWord();
    }
  } else {
    UseAidsOfRecording(watched.header.aids, options.watch);
    UseOpponentOfRecording(watched.header.opponent, options.watch);
  }
  // The game as played in the window has sound; the designed game has none.
  UseSound(true);
  KitSdlSetWindowIcon(WindowIconPicture);
  // Auto need not look at OpenGL again while nothing that decides what it
  // finds has changed.
  std::string rendererCache = KelvaranFolder(XdgHome::Cache, RendererCacheFileName).string();
  std::string rendererKey = rendererCache.empty() ? "" : KitSdlRendererProbeKey();
  if (!rendererKey.empty()) {
    KitSdlRememberRendererProbe(ReadRendererCache(rendererCache, rendererKey));
  }
  int status = options.watch.empty() ? RunGame(seed, recording, continueNow)
                                     : WatchRecording(watched.header.seed, watched.stream);
  std::optional<std::string> found = KitSdlRendererProbeFound();
  if (found && !rendererKey.empty()) WriteRendererCache(rendererCache, rendererKey, *found);
  // The last of what the kit had to say, the settings as it left them.
  TakeKitNews();
  EndKitFiles();
  if (!LoadRefusal.empty()) {
    Say(LoadRefusal);
    return 1;
  }
  if (DisplayWasLost()) return 1;
  std::string failure = KitSdlInitFailure();
  if (!failure.empty()) {
    // SDL's reason, then what the system's libraries printed as it started.
    std::size_t firstLine = failure.find('\n');
    Say("cannot open the game's window: " + failure.substr(0, firstLine));
    if (firstLine != std::string::npos) PassOn(std::string_view(failure).substr(firstLine + 1));
    return 1;
  }
  return status;
}
