// SPDX-License-Identifier: GPL-3.0-or-later
// What the SDL2 kit's own source files share among themselves: the
// window's choices and placement, pacing, the display list, keys, pads,
// mouse, pictures, text, fonts, sound and the trace. Nothing outside platform/
// includes it; the entry, tools and tests have kit_sdl.h.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit_sdl.h"
#include "platform/kit_trace.h"

struct SDL_Rect;
struct SDL_KeyboardEvent;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_WindowEvent;
union SDL_Event;

// What the kit has to tell the program, kept for its next KitTakeNews: a
// problem it went on from (KitNoteKind::Warning), another note, the
// window's choices as they now stand, a trace line.
void KitSdlWarn(const std::string& text);
void KitSdlNote(KitNoteKind kind, const std::string& text);
void KitSdlTellWindowChoices(const KitWindowChoices& choices);
void KitSdlTellSoundChoices(const KitSoundChoices& choices);
void KitSdlTrace(const std::string& line);
// Standard error lent to a pipe until given back, with what was printed
// in between; if no pipe can be had, it stays where it was.
struct KitSdlStderrLoan {
  int ends[2] = {-1, -1};
  int saved = -1;
};
KitSdlStderrLoan KitSdlLendStderr();
std::string KitSdlReturnStderr(KitSdlStderrLoan& loan);

// The accelerated or the software renderer, as KitSdlSetRendererChoice,
// the window choices and the machine decide. The look at the machine's
// OpenGL is taken before SDL starts.
void KitSdlProbeRenderer();
// Whether the renderer tried first draws with OpenGL. SDL opens a window
// made without OpenGL a second time for it, and the first one flashes on
// the screen, so the window is made for it from the start.
bool KitSdlRendererWantsOpenGl();
// Drawing in software, the renderer draws onto `picture`, which the kit
// shows in the window itself (KitSdlShowPicture); otherwise it draws in
// the window. Software that the window cannot show falls back on the
// accelerated renderer, and --verbose says so.
SDL_Renderer* KitSdlCreateRenderer(SDL_Window* window, SDL_Surface* picture);
// The window choices' renderer, below the player's choice for the run.
void KitSdlSetSavedRendererChoice(std::optional<KitSdlRendererOption> option);

// The window: its place and size chosen once SDL knows the displays, then
// corrected for its frame once it shows. Its events keep the choices handed
// down up to date.
struct KitSdlPlacement {
  int x = 0;
  int y = 0;
  KitSize size;
  // SDL_WINDOW_FULLSCREEN_DESKTOP or 0.
  std::uint32_t fullscreenFlag = 0;
};
KitSdlPlacement KitSdlPlaceWindow();
void KitSdlSettleWindow(SDL_Window* window);
void KitSdlHandleWindowEvent(const SDL_WindowEvent& event);
// At KitEnd, while the window is still open: the choices as they stand,
// for the news.
void KitSdlHandBackWindowChoices();
// Ends from outside the window, met as a close at the next pump: a signal
// to end (SIGINT, SIGTERM, SIGHUP), watched for from when SDL starts, and
// the X display lost or the window destroyed by another program, watched
// for once the window is open. The lost display is noted once
// (KitNoteKind::DisplayLost); KitEnd stops watching all of them.
void KitSdlWatchForSignals();
void KitSdlWatchDisplay(SDL_Window* window);
bool KitSdlEndedFromOutside();
void KitSdlStopWatching();
// X11 itself: whether the display was lost and its name, whether another
// program destroyed the window (an X event SDL passes on as a system
// event, or an error on a call for it), and the window's size as the X
// server has it; false on another video driver, or once the display is
// lost.
bool KitSdlDisplayLost();
bool KitSdlWindowDestroyed();
void KitSdlNoteSystemEvent(const SDL_Event& event);
std::string KitSdlDisplayName();
void KitSdlStopWatchingDisplay();
bool KitSdlRealWindowSize(SDL_Window* window, KitSize& size);
// KitEnd takes the window down between these two: if the display is lost
// meanwhile, Xlib's end goes back to the sigsetjmp on the buffer returned,
// as SDL would otherwise wait on it for ever. Then, before SDL quits, the
// errors the window's end drew are taken and SDL's handler is put back.
sigjmp_buf& KitSdlArmTeardownEscape();
// Just before SDL destroys the window: one another program destroyed
// already is taken down without waiting on the X server for it.
void KitSdlBeforeWindowGoes();
void KitSdlDisarmTeardownEscape();
void KitSdlStopTrappingWindowErrors();
// The next frame is presented whole whatever it draws.
void KitSdlRedrawWhole();

// The X server, asked on a connection of the kit's own: its make, depth
// and the extensions OpenGL reaches a GPU through, as one line.
std::string KitSdlX11ServerFacts();
// Before a window without OpenGL opens: on an X11 screen whose default
// visual SDL cannot show software frames in (30 bits), one it can.
void KitSdlChooseWindowVisual();
// Whether X11 has an event for the window; true for any other video
// driver, as the kit cannot tell. Thorough after Xlib waited for a reply
// (a frame shown), which may have read events in along with it.
bool KitSdlX11EventsWaiting(SDL_Window* window, bool thorough);
// The window goes: its connection is asked about no more.
void KitSdlX11Forget();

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

// The scaling the window choices name (KitSdlLetterbox).
KitSdlScaling KitSdlChosenScaling();
// The rectangle of a window of this many pixels that the picture fills,
// at the scaling chosen.
SDL_Rect KitSdlShownIn(int width, int height);
// Whether the picture is shown there at a whole scale, 1x or more.
bool KitSdlAtWholeScale(const SDL_Rect& shown);
// The black bars around that rectangle, `shown`; a bar the picture
// leaves no room for has no width or no height.
std::array<SDL_Rect, 4> KitSdlLetterboxBars(int width, int height, const SDL_Rect& shown);
// Shows a picture drawn in software in the window's own pixels, enlarged
// to the letterbox: only the parts given, if the window still holds the
// rest as last shown, else whole with its black bars. Returns the
// letterbox, empty when the window has no pixels to show it in.
SDL_Rect KitSdlShowPicture(SDL_Surface* picture, SDL_Window* window,
                           const std::vector<KitSdlRect>* parts);
// The window the picture was shown in goes.
void KitSdlForgetShownPicture();
// Whether the window's pixels are the picture's (ARGB8888), red, green
// and blue in the same bits, so the kit can enlarge into them itself.
bool KitSdlTakesPicturePixels(const SDL_Surface* window);
// A part of the picture into such a window's pixels, where `shown` puts
// the whole: by whole pixels at a whole scale, sharply at any other.
// Returns the rectangle of the window it changed.
SDL_Rect KitSdlEnlargePart(SDL_Surface* picture, const SDL_Rect& part, SDL_Surface* window,
                           const SDL_Rect& shown);

// The frame log, when the program asked for one (KitKeepFrameLog).
void KitSdlStartFrameLog();
void KitSdlLogFrame(bool presented);

// Opacity that draws use now, 0..255.
int KitSdlDrawOpacity();
// Frames are played unseen: draws do nothing (KitSetUnseen).
bool KitSdlUnseen();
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
// Whether any pad is open: its state is read only when events are pumped.
bool KitSdlGamepadsOpen();
void KitSdlForgetGamepadPresses();
void KitSdlStopGamepads();

// Images: counts for the stats and release of everything at KitEnd.
void KitSdlCountImages(KitSdlStats& stats);
void KitSdlReleaseImages();
// A PNG file's pixels, or null with the reason it cannot be drawn.
SDL_Surface* KitSdlDecodePng(const std::string& path, std::string& reason);

// The icon chosen by KitSdlSetWindowIcon, put on a window just opened.
void KitSdlShowWindowIcon(SDL_Window* window);

// Text: ageing of the cache at each flip, counts, release at KitEnd. The
// overlay (KitSetOverlay) is drawn last in each frame, at its flip.
void KitSdlDrawOverlay();
void KitSdlAgeTextCache();
void KitSdlCountText(KitSdlStats& stats);
void KitSdlReleaseText();

// Fonts: the file and face index fontconfig gives for a face name, chosen
// to show the text sample handed down, and release of fontconfig at KitEnd.
struct KitSdlFontLocation {
  std::string file;
  int index = 0;
};
// False when no installed font can show even the least of the sample. A
// font that shows only that much serves when no other can, with a note.
bool KitSdlFindFont(const std::string& face, KitSdlFontLocation& found);
void KitSdlReleaseFonts();

// SDL_mixer, found when the sound device is first opened: a game that
// plays no sound never maps it, nor the many decoders' libraries it
// brings. Only calls the kit makes while a device plays go through it.
struct KitSdlMixer {
  decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
};
// Loads the library once for the run; false, with why, when it or one of
// its calls is missing, and the game then plays silently.
bool KitSdlFindMixer(std::string& why);
// The calls, once KitSdlFindMixer has found them.
const KitSdlMixer& KitSdlMix();

// Sound: the first call after KitInit opens the device, off the main
// thread, and waits KitSdlAudioOpenLimitMs for it at most. True when a
// device plays; what the first call found holds until KitEnd.
bool KitSdlAudioReady();
// At KitEnd, the sounds released first. False when the device is still
// opening past its limit: SDL must then be left as it is, not quit.
bool KitSdlStopAudio();
void KitSdlReleaseSounds();
void KitSdlCountSounds(KitSdlStats& stats);
// The player's volume over a sound's own, 0 to 100: the effects' or the
// music's, and 0 while muted.
int KitSdlPlayerVolume(bool music);
// Puts the player's volumes on every sound again, once they have changed.
void KitSdlApplySoundVolumes();
// M switches sound off and on, in every scene and while watching. The game
// still reads the key, as it reads any other it has no use for.
void KitSdlHandleMuteKey(const SDL_KeyboardEvent& key);
bool KitSdlVerbose();

// The trace of every kit call, in platform/kit_trace.h's lines, when the
// program asked for it (KitTraceCalls): each operation makes its line when
// KitSdlTracing, and KitSdlTrace keeps it for the news.
bool KitSdlTracing();
// The trace's names of image and sound handles.
KitTraceImages& KitSdlTracedImages();
KitTraceSounds& KitSdlTracedSounds();
