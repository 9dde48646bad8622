// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/opponent_choice.h"

#include <iterator>

#include "core/input.h"
#include "core/pictures.h"
#include "core/texts.h"
#include "platform/kit.h"
#include "shell/messages.h"
#include "shell/recording.h"
#include "shell/settings.h"
#include "shell/settings_file.h"
#include "turn/enemy_choice.h"

namespace {

struct OpponentState {
  // The line on the title is drawn and its keys read.
  bool chosen = false;
  // The player's choice from the settings: a change is saved there.
  bool saving = false;
  // As the run began: what its recording's header names.
  Opponent atStart = OpponentClassic;
};

OpponentState Choosing;

// Under the title's tagline, clear of "Press Z" and of the continue offer.
constexpr int LineX = 150;
constexpr int LineY = 186;

struct OpponentLine {
  Opponent opponent;
  KnownText text;
};
// In the order Up and Down go through them.
constexpr OpponentLine OpponentLines[] = {
    {OpponentClassic, "敵: 古式（↑↓）"},
    {OpponentTactician, "敵: 策士（↑↓）"},
    {OpponentPack, "敵: 群狼（↑↓）"},
};
constexpr int LineCount = static_cast<int>(std::size(OpponentLines));

int LineOf(Opponent opponent) {
  for (int i = 0; i < LineCount; ++i) {
    if (OpponentLines[i].opponent == opponent) return i;
  }
  return 0;
}

void Use(Opponent opponent, bool chosen, bool saving) {
  OpponentInPlay = opponent;
  Choosing = {chosen, saving, opponent};
}

}  // namespace

Opponent BattleOpponent() { return OpponentClassic; }

void UseOpponentOfPlayer(const std::string& commandLine) {
  std::string word = commandLine;
  if (word.empty()) word = SettingWord(PlayerSettings(), "opponent").value_or(BattlesOwnOpponent);
  Opponent opponent = BattleOpponent();
  OpponentNamed(word, opponent);
  Use(opponent, true, commandLine.empty());
}

void UseOpponentOfRecording(const std::optional<std::string>& word, const std::string& where) {
  Opponent opponent = OpponentClassic;
  if (!word) {
    UseDesignedOpponent();
  } else if (!OpponentNamed(*word, opponent)) {
    Warn(where + ": unknown opponent " + Quoted(*word, 40) + "; it plays against classic");
    UseDesignedOpponent();
  } else {
    Use(opponent, true, false);
  }
}

void UseDesignedOpponent() { Use(OpponentClassic, false, false); }

std::string OpponentHeaderWord() { return Choosing.chosen ? OpponentWord(Choosing.atStart) : ""; }

void OpponentBesideTitle(Scene before) {
  if (!Choosing.chosen || before != SceneTitle) return;
  int step = KeyRepeatFires(KeyUp) ? -1 : KeyRepeatFires(KeyDown) ? 1 : 0;
  if (step != 0) {
    int line = (LineOf(OpponentInPlay) + step + LineCount) % LineCount;
    OpponentInPlay = OpponentLines[line].opponent;
    if (Choosing.saving) SaveSettingWord("opponent", OpponentWord(OpponentInPlay));
  }
  KitDrawTextF(LineX, LineY, TextColour, "%s",
               ShownText(OpponentLines[LineOf(OpponentInPlay)].text));
  if (SceneId != SceneTitle && OpponentInPlay != Choosing.atStart) {
    MarkRecording(std::string("opponent ") + OpponentWord(OpponentInPlay));
  }
}
