// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/continuing.h"

#include <string>

#include "core/pictures.h"
#include "core/texts.h"
#include "platform/kit.h"
#include "shell/aids.h"
#include "shell/input_source.h"
#include "shell/messages.h"
#include "shell/opponent_choice.h"
#include "shell/recording.h"
#include "shell/recording_file.h"
#include "shell/sound.h"
#include "shell/unfinished_battle.h"

namespace {

struct Continuing {
  bool asked = false;
  // C was held in the last frame: a press is C going down.
  bool held = false;
};

Continuing Continue;

// Between "Press Z" and the key bar of the title picture.
constexpr int OfferX = 150;
constexpr int OfferY = 380;
constexpr KnownText OfferText = "C: 前回の戦いを続ける（ターン %d）";

}  // namespace

void ResetContinuing() { Continue = Continuing{}; }

void OfferToContinue(Scene before, const FrameInput& input) {
  bool held = input.keys[KitKeyC] != 0;
  bool pressed = held && !Continue.held;
  Continue.held = held;
  if (before != SceneTitle || !Unfinished.offered) return;
  KitDrawTextF(OfferX, OfferY, TextColour, "%s", ShownText(OfferText, Unfinished.turn).c_str());
  if (pressed) Continue.asked = true;
}

bool ContinueAsked() { return Continue.asked; }

FrameOutcome ContinueBattle() {
  Continue.asked = false;
  if (!Unfinished.offered) return FrameOutcome::Played;
  UnfinishedBattle battle = Unfinished;
  Unfinished.offered = false;
  // This run's own recording holds only the title; the battle goes on in
  // its own file.
  DiscardRecording();
  long long frames = battle.frames;
  while (frames > 0) {
    RecordingToPlay recording;
    std::string problem;
    if (!OpenRecording(battle.path.string(), "", true, recording, problem)) {
      Warn("cannot go on with the last battle: " + problem);
      return FrameOutcome::Played;
    }
    // The battle goes on with the aids and the opponent it was played
    // with: its recording must tell the whole of it.
    UseAidsOfRecording(recording.header.aids, battle.path.string(), AidsSaved());
    UseOpponentOfRecording(recording.header.opponent, battle.path.string());
    if (!RestartBattle(recording.header.seed)) return FrameOutcome::KitEnded;
    UseRecordedInput(recording.stream, true);
    KitSetUnseen(1);
    FrameOutcome outcome = FrameOutcome::Played;
    long long frame = 0;
    while (outcome == FrameOutcome::Played && frame + 1 < frames) {
      outcome = PlayFrame();
      ++frame;
    }
    // The frame it stopped on is shown and heard; the frames before it
    // leave no sound but the music of where they got to.
    KitSetUnseen(0);
    ForgetFrameCues();
    if (outcome == FrameOutcome::Played) {
      outcome = PlayFrame();
      ++frame;
    }
    // A game that quits in the frame it stopped on (a quit just before a
    // crash) goes on from the frame before.
    if (outcome == FrameOutcome::GameEnded || (outcome == FrameOutcome::Played && GameIsEnding())) {
      frames = outcome == FrameOutcome::GameEnded ? frame - 2 : frames - 1;
      continue;
    }
    if (outcome != FrameOutcome::Played || !ShowFrame()) return FrameOutcome::KitEnded;
    int pointerX = FrameSource.pointerX;
    int pointerY = FrameSource.pointerY;
    UseKitInput();
    if (!TrimRecording(battle.path, frames, TextLanguage, problem)) {
      Warn("cannot go on recording into " + battle.path.string() + ": " + problem +
           "; the battle goes on unrecorded");
    } else {
      ResumeRecording(battle.path, pointerX, pointerY);
    }
    return FrameOutcome::Played;
  }
  Warn("the last battle in " + battle.path.string() + " quits before it can go on");
  return RestartBattle(battle.seed) ? FrameOutcome::Played : FrameOutcome::KitEnded;
}
