// SPDX-License-Identifier: GPL-3.0-or-later
// Between the kit and the program around it, outside the game's own calls.
// The program hands down what the kit cannot know (the player's window
// and sound choices, a sample of the game's text, whether to trace calls
// and log frames); the kit hands back what the program alone can act on
// (problems it went on from, a window or sound choice the player changed,
// its trace, its frame log). The kit keeps no file and prints nothing: the shell does.
// Both kits define all of this, none of it is traced, and only the shell
// calls it, never a scene.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct KitSize {
  int width = 0;
  int height = 0;
  bool operator==(const KitSize&) const = default;
};
// WIDTHxHEIGHT, as the settings file writes a size and the kit's notes
// name one.
inline std::string KitSizeText(const KitSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The smallest window the game is played in, half its picture each way:
// the kit keeps the window no smaller, and hands back no smaller size.
constexpr KitSize KitSmallestWindow{320, 240};

// The renderers a player may choose, as "a|b|c".
constexpr const char* KitRendererChoices = "auto|gpu|software";
// How the picture fills the window, as "a|b": fit, the default, shows the
// largest 4:3 picture the window holds, sharp at any scale; integer only
// whole multiples of the picture, with black bars around them.
constexpr const char* KitScalingChoices = "fit|integer";

// What the window keeps from one run to the next; a choice left empty is
// the kit's to make.
struct KitWindowChoices {
  std::optional<bool> fullscreen;
  // The window's inside while it is neither maximised nor full screen.
  std::optional<KitSize> windowSize;
  // Counted from 0.
  std::optional<int> display;
  // One of KitRendererChoices; the kit hands it back as it came.
  std::optional<std::string> renderer;
  // One of KitScalingChoices; the kit hands it back as it came.
  std::optional<std::string> scaling = std::nullopt;
  bool operator==(const KitWindowChoices&) const = default;
};
// Before KitInit.
void KitHandWindowChoices(const KitWindowChoices& choices);

// The loudest a volume is; the quietest is 0.
constexpr int KitLoudest = 100;
// What the sound keeps from one run to the next; a choice left empty is
// the kit's to make.
struct KitSoundChoices {
  // From 0 to KitLoudest (held within), over each sound's own level: the
  // sound effects', and the music's.
  std::optional<int> soundVolume;
  std::optional<int> musicVolume;
  // No sound at all.
  std::optional<bool> muted;
  bool operator==(const KitSoundChoices&) const = default;
};
// At any time; what plays takes them at once.
void KitHandSoundChoices(const KitSoundChoices& choices);

// The game's text: the font the kit draws with must show all of it, or
// failing that at least the least of it.
void KitHandTextSample(const std::string& all, const std::string& least);

// From the next call on, every call makes its trace line (as in
// platform/kit_trace.h) for the news.
void KitTraceCalls(bool on);

// From the next KitInit on, keeps each frame's end and whether it was
// presented, the last five minutes' worth, until taken; KitEnd does not
// drop them.
void KitKeepFrameLog(bool on);
struct KitFrameEnd {
  // On the wall clock, in nanoseconds, so a script can match `date +%s%N`.
  std::int64_t endedAt = 0;
  bool presented = false;
};
// The frames kept, oldest first; the log is then empty.
std::vector<KitFrameEnd> KitTakeFrameLog();

enum class KitNoteKind {
  // A problem the kit met and went on from, in its own words.
  Warning,
  // What the kit was asked to say: the renderer it took, and why.
  Said,
  // A window size or display handed down that the displays cannot hold,
  // dropped; the text says why.
  WindowSizeDropped,
  DisplayDropped,
  // No installed font shows all of the text sample, or even the least of
  // it; the text names the font that serves, if any.
  FontLacksSample,
  FontLacksEverything,
  // The connection to the display was lost (the X server went away); the
  // text names the display. The kit reports itself closed from then on.
  DisplayLost,
  // What the system's libraries printed on standard error as SDL started
  // (libwayland missing its XDG_RUNTIME_DIR, say), lines as they came.
  Printed,
};
struct KitNote {
  KitNoteKind kind = KitNoteKind::Warning;
  std::string text;
  bool operator==(const KitNote&) const = default;
};

struct KitNews {
  // Oldest first.
  std::vector<KitNote> notes;
  // The window's choices as they now stand: given when the player switched
  // between a window and the whole screen, and when the kit ended with its
  // window open.
  std::optional<KitWindowChoices> window;
  // The sound's choices as they now stand: given when the player switched
  // the sound off or on.
  std::optional<KitSoundChoices> sound;
  // Trace lines made since the last take, each with its newline.
  std::string trace;
};
// Empties news, then fills it with what has come up since the last take.
void KitTakeNews(KitNews& news);
