// SPDX-License-Identifier: GPL-3.0-or-later
// Ends that come to the SDL2 kit from outside its window, turned into a
// close that the frame loop meets at its next pump, so that the game shuts
// down in order, its recording written and its settings kept: a signal to
// end (SIGINT, SIGTERM, and a hang-up, SIGHUP, as when the terminal closes
// or the player logs out); and the X display lost, or the window destroyed
// by another program (kit_sdl_x11.cpp). A second signal ends the process
// at once, as the first would have without the kit: whatever the first
// one's orderly end waits on, the player can still end it.
#include "platform/kit_sdl_endings.h"

#include <csignal>

#include "platform/kit_sdl_news.h"
#include "platform/kit_sdl_x11.h"

namespace {

constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr int EndingSignalCount = sizeof EndingSignals / sizeof EndingSignals[0];

// Set by the signal handler, read by the pump.
volatile std::sig_atomic_t EndAsked = 0;

struct SignalWatch {
  bool watching[EndingSignalCount] = {};
  struct sigaction before[EndingSignalCount] = {};
  bool lossNoted = false;
};

SignalWatch signals;

void NoteEndAsked(int signal) {
  if (EndAsked != 0) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(signal, &plain, nullptr);
    raise(signal);
    return;
  }
  EndAsked = 1;
}

}  // namespace

void KitSdlWatchForSignals() {
  EndAsked = 0;
  for (int i = 0; i < EndingSignalCount; ++i) {
    struct sigaction current {};
    // A signal the player's shell has us ignore (nohup, a background job)
    // stays ignored.
    if (sigaction(EndingSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = NoteEndAsked;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    signals.watching[i] = sigaction(EndingSignals[i], &action, &signals.before[i]) == 0;
  }
}

bool KitSdlEndedFromOutside() {
  if (KitSdlDisplayLost() && !signals.lossNoted) {
    signals.lossNoted = true;
    KitSdlNote(KitNoteKind::DisplayLost, KitSdlDisplayName());
  }
  return EndAsked != 0 || KitSdlDisplayLost() || KitSdlWindowDestroyed();
}

void KitSdlStopWatching() {
  for (int i = 0; i < EndingSignalCount; ++i) {
    if (signals.watching[i]) sigaction(EndingSignals[i], &signals.before[i], nullptr);
  }
  signals = SignalWatch{};
  EndAsked = 0;
  KitSdlStopWatchingDisplay();
}
