// SPDX-License-Identifier: GPL-3.0-or-later
// Ends that come to the SDL2 kit from outside its window, turned into a
// close that the frame loop meets at its next pump, so that the game shuts
// down in order, its recording written and its settings kept: a hang-up
// (the terminal closed, a logout), as SDL turns SIGINT and SIGTERM into a
// quit; and the X display lost (kit_sdl_x11.cpp).
#include <csignal>

#include "platform/kit_sdl_parts.h"

namespace {

// Set by the signal handler, read by the pump.
volatile std::sig_atomic_t HungUp = 0;

struct HangupWatch {
  bool watching = false;
  struct sigaction before {};
  bool lossNoted = false;
};

HangupWatch hangup;

void NoteHangup(int) { HungUp = 1; }

}  // namespace

void KitSdlWatchForHangup() {
  HungUp = 0;
  struct sigaction current {};
  // A hang-up the player's shell has us ignore (nohup) stays ignored.
  if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = NoteHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  hangup.watching = sigaction(SIGHUP, &action, &hangup.before) == 0;
}

bool KitSdlEndedFromOutside() {
  if (KitSdlDisplayLost() && !hangup.lossNoted) {
    hangup.lossNoted = true;
    KitSdlNote(KitNoteKind::DisplayLost, KitSdlDisplayName());
  }
  return HungUp != 0 || KitSdlDisplayLost();
}

void KitSdlStopWatching() {
  if (hangup.watching) {
    sigaction(SIGHUP, &hangup.before, nullptr);
  }
  hangup = HangupWatch{};
  HungUp = 0;
  KitSdlStopWatchingDisplay();
}
