// Extras of the SDL2 kit for the entry, tools, benchmarks and tests; game code
// includes kit.h only. No SDL header is pulled in from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit.h"

// What the kit has done since the program started (these survive KitEnd)
// and what it holds right now.
struct KitSdlStats {
  // Strings rasterised into glyph images (text cache misses).
  int textRenders = 0;
  // Rendered strings held in the text cache right now.
  int textCacheEntries = 0;
  // Image files decoded (image cache misses).
  int imageDecodes = 0;
  // Live image handles and the textures they share right now.
  int liveImageHandles = 0;
  int liveImageTextures = 0;
  // Frames shown by KitFlip (the game's frames), and those of them that
  // were drawn and presented anew rather than left as they were.
  std::uint64_t framesShown = 0;
  std::uint64_t framesPresented = 0;
  // Presented frames of which only the changed rectangles were drawn.
  std::uint64_t framesPresentedInParts = 0;
  // Draws put on the back buffer: those of the frames drawn again, each
  // once for every changed rectangle it reaches into.
  std::uint64_t drawsMade = 0;
};

// With pacing off KitFlip neither waits for the display nor limits the
// rate, so a benchmark runs flat out. On by default.
void KitSdlSetPacing(bool on);

// Which renderer draws. Auto takes the accelerated one unless, on X11,
// OpenGL turns out to be a software rasteriser; SDL_RENDER_DRIVER, when
// set, overrides any choice. Set before KitInit.
enum class KitSdlRendererOption { Auto, Gpu, Software };
// "auto", "gpu" or "software"; false (option untouched) for anything else.
bool KitSdlParseRendererOption(const char* text, KitSdlRendererOption& option);
const char* KitSdlRendererOptionName(KitSdlRendererOption option);
// The player's choice for this run; it outweighs the settings file's.
// nullopt leaves the choice to the file again.
void KitSdlSetRendererChoice(std::optional<KitSdlRendererOption> option);
// Verbose, KitInit says on standard error which renderer it took and why.
void KitSdlSetVerbose(bool on);

// Auto looks at OpenGL in a child process, which costs a third of a
// second; what it finds can be remembered between runs, under a key made
// of what decides it. The key: the facts that decide the finding, one a
// line, read without starting OpenGL (SDL's version, the X server, its
// depth and the extensions OpenGL reaches a GPU through, the GPUs, the
// OpenGL libraries' files and the variables that steer them). Empty when
// KitInit would not look: another renderer asked for, SDL_RENDER_DRIVER
// set, no X11 display.
std::string KitSdlRendererProbeKey();
// What an earlier look found under the same key (its GL_RENDERER), for
// KitInit to take instead of looking; nullopt to look.
void KitSdlRememberRendererProbe(std::optional<std::string> glRenderer);
// The GL_RENDERER that KitInit's own look found, worth remembering;
// nullopt when it did not look, or found no OpenGL to judge, which may
// pass (a driver too slow to answer, say).
std::optional<std::string> KitSdlRendererProbeFound();

// What the renderer choice goes by, and what it makes of it.
struct KitSdlRendererFacts {
  KitSdlRendererOption option = KitSdlRendererOption::Auto;
  // SDL_RENDER_DRIVER; empty when not set.
  std::string renderDriverHint;
  // SDL's video driver: "x11", "wayland", ...
  std::string videoDriver;
  // GL_RENDERER of the accelerated renderer; empty when none was read.
  std::string glRenderer;
};
enum class KitSdlRendererKind { AsSdlRenderDriver, Gpu, Software };
struct KitSdlRendererPick {
  KitSdlRendererKind kind;
  const char* reason;
};
KitSdlRendererPick KitSdlPickRenderer(const KitSdlRendererFacts& facts);
bool KitSdlIsSoftwareRasteriser(const std::string& glRenderer);

// Frame deadlines on the monotonic clock, in nanoseconds: frame n of a
// run is due n/60 s after the run's start. Far behind, a new run starts
// now and the frame is due at once.
struct KitSdlFrameClock {
  bool started = false;
  std::int64_t start = 0;
  std::int64_t frames = 0;
};
std::int64_t KitSdlNextDeadline(KitSdlFrameClock& clock, std::int64_t now);
std::int64_t KitSdlNow();
KitSdlStats KitSdlReadStats();
int KitSdlTextRenders();
int KitSdlImageDecodes();

// Makes KitReadKeyboard report these keys (indexed by set-1 code) in
// place of the real keyboard, so a benchmark can replay a recorded game;
// they hold until fed again. nullptr, or KitEnd, gives the keyboard back.
void KitSdlFeedKeys(const std::uint8_t keys[256]);
// Makes the kit read these as SDL's keyboard state (count entries indexed
// by SDL scancode), under all its own rules for focus and presses. Events
// pushed by a test never change SDL's state; this plays, say, SDL letting
// go of every key when the focus goes. nullptr, or KitEnd, gives SDL's
// state back.
void KitSdlStandInKeyboardState(const std::uint8_t* state, int count);

// PC set-1 code of an SDL_Scancode value; 0 for keys with no code.
int KitSdlSet1Code(int sdlScancode);

// The mouse's last use and whether a key went down after it. The system
// pointer shows for three seconds after the mouse is moved or pressed, and
// hides at once when a key is pressed.
struct KitSdlPointerUse {
  bool used = false;
  std::uint64_t lastUseMs = 0;
  bool keySinceUse = false;
};
bool KitSdlPointerShown(const KitSdlPointerUse& use, std::uint64_t nowMs);
// Lets go of every mouse button, as when the window loses the focus and
// their releases would go elsewhere.
void KitSdlReleasePointerButtons();

// 0x00RRGGBB of a back-buffer pixel as drawn so far this frame, or -1.
int KitSdlBackBufferPixel(int x, int y);
// Font file the current face name resolves to; empty if none.
std::string KitSdlFontFile();

// The player's choice of full screen (true) or a window (false) for this
// run. It wins over the settings file and over the game's ChangeWindowMode
// from the moment it is made; nullopt leaves the mode to those again.
void KitSdlSetFullscreen(std::optional<bool> fullscreen);
// Between a window and the whole screen, as F11 and Alt+Enter switch; the
// settings file remembers the choice.
void KitSdlToggleFullscreen();

// ---- The player's settings, kept between runs. ----
struct KitSdlSize {
  int width = 0;
  int height = 0;
  bool operator==(const KitSdlSize&) const = default;
};

// $XDG_CONFIG_HOME/kelvaran/settings.ini, or ~/.config/kelvaran/settings.ini
// when XDG_CONFIG_HOME is unset, empty or relative; empty when neither
// variable gives a folder.
std::string KitSdlSettingsPath(const char* xdgConfigHome, const char* home);
// The file KitInit reads the settings from, and that switching modes and
// KitEnd write them to. Empty, as it starts, reads and writes nothing.
void KitSdlUseSettingsFile(const std::string& path);

// What a settings file says; a key it leaves out stays empty.
struct KitSdlSettings {
  std::optional<bool> fullscreen;
  // The window's inside while neither maximised nor full screen.
  std::optional<KitSdlSize> windowSize;
  std::optional<int> display;
  std::optional<KitSdlRendererOption> renderer;
  // Where windowSize and display were read, for warnings that need the
  // displays to find.
  int windowSizeLine = 0;
  int displayLine = 0;
  // Lines the game does not use (unknown keys, the player's comments),
  // written back as they were so that nothing typed there is lost.
  std::vector<std::string> carried;
};
struct KitSdlSettingsWarning {
  int line;
  std::string text;
  bool operator==(const KitSdlSettingsWarning&) const = default;
};
// Each line the text says something wrong on gives one warning and is
// otherwise skipped; the other lines still count.
std::vector<KitSdlSettingsWarning> KitSdlParseSettings(std::string_view text,
                                                       KitSdlSettings& settings);
// Drops, with a warning each, a display that is not connected and a window
// size larger than its display's usable area (usable[n] is display n's).
std::vector<KitSdlSettingsWarning> KitSdlFitSettings(KitSdlSettings& settings,
                                                     const std::vector<KitSdlSize>& usable);
std::string KitSdlFormatSettings(const KitSdlSettings& settings);
enum class KitSdlFileState { Missing, Read, Unreadable };
// A small regular file's text, or why it cannot be had.
KitSdlFileState KitSdlReadTextFile(const std::string& path, std::string& text, std::string& reason);
// Writes a temporary file in the same folder (made if missing), then
// renames it over path: a reader never sees half a file.
bool KitSdlWriteFileAtomically(const std::string& path, const std::string& text,
                               std::string& reason);

// The window's inside on first start: the largest whole multiple of
// 640 x 480 that fits the usable area with the window's frame around it,
// or below 1x the largest 4:3 size that does.
KitSdlSize KitSdlFirstWindowSize(KitSdlSize usable, KitSdlSize frame);
// PNG file shown as the window's icon: read when the window opens, or at
// once if it is open. One that cannot be read is warned about and skipped.
void KitSdlSetWindowIcon(const std::string& path);
// Why the last KitInit failed, in SDL's words; empty after a success.
std::string KitSdlInitFailure();

// The renderer and the window, through which tests and tools look at the
// window; null unless KitInit has succeeded (and KitEnd not yet run).
// Drawing in software, the renderer draws onto a picture of its own and
// belongs to no window.
struct SDL_Renderer;
struct SDL_Window;
SDL_Renderer* KitSdlRenderer();
SDL_Window* KitSdlWindow();
