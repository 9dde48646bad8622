// SPDX-License-Identifier: GPL-3.0-or-later
// Extras of the SDL2 kit for the entry, tools, benchmarks and tests; game code
// includes kit.h only. No SDL header is pulled in from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_host.h"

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
  // Live sound handles right now.
  int liveSounds = 0;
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
// set, overrides any choice. Set before KitInit. Its words are
// KitRendererChoices'.
enum class KitSdlRendererOption { Auto, Gpu, Software };
// "auto", "gpu" or "software"; false (option untouched) for anything else.
bool KitSdlParseRendererOption(const char* text, KitSdlRendererOption& option);
// The player's choice for this run; it outweighs the window choices'.
// nullopt leaves the choice to those again.
void KitSdlSetRendererChoice(std::optional<KitSdlRendererOption> option);
// Verbose, KitInit notes which renderer it took and why (KitNoteKind::Said).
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
  // Auto's look at OpenGL gave no answer in its time.
  bool probeUnanswered = false;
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

// How the picture fills the window, as KitScalingChoices says; fit unless
// the window choices name integer.
enum class KitSdlScaling { Fit, Integer };

// The player's choice of full screen (true) or a window (false) for this
// run. It wins over the window's choices handed down and over the game's
// ChangeWindowMode from the moment it is made; nullopt leaves the mode to
// those again.
void KitSdlSetFullscreen(std::optional<bool> fullscreen);
// Between a window and the whole screen, as F11 and Alt+Enter switch; the
// news hands the choice back, to be kept.
void KitSdlToggleFullscreen();

// The window size and display handed down that the displays can hold: a
// display not connected and a size larger than its display's usable area
// (usable[n] is display n's) are dropped, a note each. With no displays
// known, nothing is judged.
std::vector<KitNote> KitSdlFitWindowChoices(KitWindowChoices& choices,
                                            const std::vector<KitSize>& usable);

// The window's inside on first start: with fit, the largest 4:3 size that
// fits the usable area with the window's frame around it; with integer,
// the largest whole multiple of 640 x 480 that does, or below 1x the
// largest 4:3 size.
KitSize KitSdlFirstWindowSize(KitSize usable, KitSize frame, KitSdlScaling scaling);
// Where a window of this many pixels shows the picture: in the middle, as
// large as the scaling lets it be.
struct KitSdlShown {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const KitSdlShown&) const = default;
};
KitSdlShown KitSdlLetterbox(KitSize window, KitSdlScaling scaling);
// PNG file shown as the window's icon: read when the window opens, or at
// once if it is open. One that cannot be read is noted and skipped.
void KitSdlSetWindowIcon(const std::string& path);
// Why the last KitInit failed, in SDL's words, then on lines of their own
// whatever the libraries printed while SDL started; empty after a success.
std::string KitSdlInitFailure();

// ---- Sound. ----
// The volumes while no choice of the player's is handed down: the music
// well below the effects.
constexpr int KitSdlDefaultSoundVolume = 80;
constexpr int KitSdlDefaultMusicVolume = 60;
// The mixer's buffer: a sound played in a frame starts within one buffer,
// 512 / 44100 s, as a cue should.
constexpr int KitSdlAudioBufferFrames = 512;
// The first sound loaded opens the sound device, and waits this long for it
// at most; past that the game plays silently.
constexpr int KitSdlAudioOpenLimitMs = 1000;

// The player's choice of no sound for this run, as --mute; it wins over the
// sound choices handed down. nullopt leaves it to those again.
void KitSdlSetMuted(std::optional<bool> muted);
// Sound off, or on again, as M switches it; the news hands the choice
// back, to be kept.
void KitSdlToggleMute();
bool KitSdlMuted();

// What became of the sound device.
struct KitSdlAudioFacts {
  bool open = false;
  // SDL's audio driver: "pulseaudio", "alsa", "disk", ...
  std::string driver;
  int rate = 0;
  int channels = 0;
  // Its samples, as "signed 16-bit" or "32-bit float".
  std::string sampleFormat;
  int bufferFrames = 0;
  // Why there is none; empty while it opens, or once it is open.
  std::string failure;
};
// Opens the device as the first sound would, if none has.
KitSdlAudioFacts KitSdlAudio();

// The renderer and the window, through which tests and tools look at the
// window; null unless KitInit has succeeded (and KitEnd not yet run).
// Drawing in software, the renderer draws onto a picture of its own and
// belongs to no window.
struct SDL_Renderer;
struct SDL_Window;
SDL_Renderer* KitSdlRenderer();
SDL_Window* KitSdlWindow();
