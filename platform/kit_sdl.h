// Extras of the SDL2 kit for the entry, tools, benchmarks and tests; game code
// includes kit.h only. No SDL header is pulled in from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_trace.h"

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

// ---- Shared by the kit's own source files only. ----
struct SDL_Rect;
struct SDL_KeyboardEvent;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

// One line on standard error: "kelvaran: warning: " and the text.
void KitSdlWarn(const std::string& text);

// The accelerated or the software renderer, as KitSdlSetRendererChoice,
// the settings file and the machine decide. The look at the machine's
// OpenGL is taken before SDL starts.
void KitSdlProbeRenderer();
// Whether the renderer tried first draws with OpenGL. SDL opens a window
// made without OpenGL a second time for it, and the first one flashes on
// the screen, so the window is made for it from the start.
bool KitSdlRendererWantsOpenGl();
// The settings file's renderer, below the player's choice for the run.
void KitSdlSetSavedRendererChoice(std::optional<KitSdlRendererOption> option);

// The window: its settings are read before SDL starts, its place and size
// chosen once SDL knows the displays, then corrected for its frame once it
// shows. Its events keep what is remembered up to date.
struct KitSdlPlacement {
  int x = 0;
  int y = 0;
  KitSdlSize size;
  // SDL_WINDOW_FULLSCREEN_DESKTOP or 0.
  std::uint32_t fullscreenFlag = 0;
};
void KitSdlLoadSettings();
KitSdlPlacement KitSdlPlaceWindow();
void KitSdlSettleWindow(SDL_Window* window);
void KitSdlHandleWindowEvent(const SDL_WindowEvent& event);
// At KitEnd, while the window is still open.
void KitSdlSaveSettings();
// Null unless KitInit has succeeded (and KitEnd not yet run).
SDL_Window* KitSdlWindow();
// The next frame is presented whole whatever it draws.
void KitSdlRedrawWhole();
SDL_Renderer* KitSdlCreateRenderer(SDL_Window* window);

// Pacing: set up at KitInit (and again when the window changes display),
// then a wait at the end of every frame.
void KitSdlStartPacing();
void KitSdlChoosePacing();
void KitSdlPaceFrame(bool presented);
void KitSdlStopPacing();

// The display list: every draw of a frame by value, replayed onto the
// back buffer only when the frame differs from the one shown.
enum class KitSdlDrawKind : std::uint8_t { Clear, Image, Text };
struct KitSdlRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const KitSdlRect&) const = default;
};
struct KitSdlDraw {
  KitSdlDrawKind kind = KitSdlDrawKind::Clear;
  bool blended = false;
  bool mirrored = false;
  std::uint8_t opacity = 255;
  // Image handle or text picture number; neither is ever given out twice.
  std::int64_t picture = 0;
  SDL_Texture* texture = nullptr;
  KitSdlRect source;
  KitSdlRect target;
  bool operator==(const KitSdlDraw&) const = default;
};
void KitSdlStartDisplayList();
void KitSdlAddDraw(const KitSdlDraw& draw);
// Forgets the frame's draws unseen, as for a window no one can see.
void KitSdlDropFrameDrawing();
// Puts the draws not yet replayed on the back buffer: before it is read,
// and before a texture they use goes.
void KitSdlReplayDrawing();
// Ends the frame's list and brings the back buffer up to it, telling how
// the frame differs from the one shown: not at all, only inside the
// rectangles of KitSdlChangedParts, or as a whole. A redraw is whole.
enum class KitSdlFrameChange { Unchanged, InParts, Whole };
KitSdlFrameChange KitSdlEndFrameDrawing(bool redraw);
const std::vector<KitSdlRect>& KitSdlChangedParts();
void KitSdlStopDisplayList();
std::uint64_t KitSdlDrawsMade();

// The frame log for the idle benchmark.
void KitSdlStartFrameLog();
void KitSdlLogFrame(bool presented);
void KitSdlStopFrameLog();

// Null unless KitInit has succeeded (and KitEnd not yet run).
SDL_Renderer* KitSdlRenderer();
// Opacity that draws use now, 0..255.
int KitSdlDrawOpacity();
// Number of the frame being drawn; grows by one at each KitFlip.
std::uint64_t KitSdlFrameNumber();

// Keyboard: events seen while pumping, focus, and forgetting state at
// KitEnd. Keys that switch the window's mode never reach the game, and
// focus lost counts every held key and button as released until it is let
// go and pressed again.
void KitSdlHandleKeyEvent(const SDL_KeyboardEvent& key);
void KitSdlNoteFocus(bool focused);
void KitSdlResetKeys();

// Mouse: every event seen while pumping, the rectangle of the window each
// frame is shown in (in the window's pixels), forgetting state at KitEnd.
void KitSdlNotePointerEvent(const SDL_Event& event);
void KitSdlNoteShownPicture(const SDL_Rect& shown);
void KitSdlResetPointer();
// Game pads, read as the keys they stand for: the D-pad and left stick as
// the arrows, the south button as Z, the east one as X.
void KitSdlStartGamepads();
void KitSdlHandleGamepadEvent(const SDL_Event& event);
// Sets the keys that the pads hold, or pressed since the last read.
void KitSdlReadGamepads(std::uint8_t keys[256]);
void KitSdlForgetGamepadPresses();
void KitSdlStopGamepads();

// Images: counts for the stats and release of everything at KitEnd.
void KitSdlCountImages(KitSdlStats& stats);
void KitSdlReleaseImages();
// A PNG file's pixels, or null with the reason it cannot be drawn.
SDL_Surface* KitSdlDecodePng(const std::string& path, std::string& reason);

// The icon chosen by KitSdlSetWindowIcon, put on a window just opened.
void KitSdlShowWindowIcon(SDL_Window* window);

// Text: ageing of the cache at each flip, counts, release at KitEnd.
void KitSdlAgeTextCache();
void KitSdlCountText(KitSdlStats& stats);
void KitSdlReleaseText();

// Fonts: the file and face index fontconfig gives for a face name, and
// release of fontconfig at KitEnd.
struct KitSdlFontLocation {
  std::string file;
  int index = 0;
};
// False when no installed font can show even the Latin text. A font that
// cannot show Japanese serves when no other can, with a warning.
bool KitSdlFindFont(const std::string& face, KitSdlFontLocation& found);
void KitSdlReleaseFonts();

// The trace of every kit call (KELVARAN_KIT_TRACE), in platform/kit_trace.h's
// lines. Each operation writes its line when KitSdlTracing; KitEnd closes it.
bool KitSdlTracing();
void KitSdlTrace(const std::string& line);
// The trace's names of image handles.
KitTraceImages& KitSdlTracedImages();
void KitSdlStopTrace();
