// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/aids.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

#include "core/data_files.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/texts.h"
#include "map/battle_map.h"
#include "map/cursor.h"
#include "map/danger_overlay.h"
#include "map/reach.h"
#include "map/view.h"
#include "platform/kit.h"
#include "shell/battle_turn.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/settings_file.h"
#include "turn/danger_zone.h"
#include "turn/enemy_phase.h"
#include "turn/player_phase.h"
#include "turn/strike.h"
#include "units/unit.h"
#include "units/unit_draw.h"

std::optional<AidChoices> Aids;

namespace {

// The scenes in which the player looks over the field: the danger zone
// shows, and C switches it, in these alone.
constexpr Scene DangerScenes[] = {ScenePlayerSelect, SceneMoveTarget, SceneAttackTarget,
                                  SceneUnitMenu, SceneSystemMenu};
// The enemies' phase, banners and all, which runs faster when hurried.
constexpr Scene EnemyScenes[] = {SceneEnemyBanner, SceneEnemyFocus,  SceneEnemyDecide,
                                 SceneEnemyWalk,   SceneEnemyStrike, ScenePlayerBanner};
constexpr int HurriedSpeed = 4;
// Under the banner's picture, which is drawn at (200, 200), 240 x 80.
constexpr int BannerNumberX = 285;
constexpr int BannerNumberY = 284;
// The end-of-turn hint, within the row of squares it stands in.
constexpr int TurnHintX = 8;
constexpr int TurnHintTop = 4;
// The forecast's line for a strike that fells.
constexpr KitColourValue FellColour = 0xFFD250;

// Where every unit stands: a square each, or -1 for the fallen.
using FieldSquares = std::array<std::int32_t, 2 * (PlayerCount + EnemyCount)>;

struct AidState {
  // Switches of the player's own, saved as they change.
  bool saving = false;
  bool cHeld = false;
  bool hurryHeld = false;
  // Where the units stood when the danger zone, in DangerOverlay, was last
  // worked out.
  FieldSquares field{};
  // The hint, once gone for a phase, stays gone until the next.
  bool hintGone = false;
  int hintTurn = 0;
};

AidState State;
// The forecast's panel; the danger zone's tint is the overlay's.
int ForecastImage = -1;

struct AidWord {
  const char* word;
  bool AidChoices::*choice;
};
// A recording's header names the aids on, by their settings' names.
constexpr AidWord AidWords[] = {
    {"danger_zone", &AidChoices::dangerZone},
    {"strike_forecast", &AidChoices::strikeForecast},
    {"turn_number", &AidChoices::turnNumber},
    {"turn_hint", &AidChoices::turnHint},
    // Drawn against Tactician and Pack alone (shell/enemy_intent.h).
    {"enemy_intent", &AidChoices::enemyIntent},
};

template <std::size_t Count>
bool Among(Scene scene, const Scene (&scenes)[Count]) {
  for (Scene listed : scenes) {
    if (listed == scene) return true;
  }
  return false;
}

// Every unit's square and life: the danger zone changes with nothing else.
FieldSquares FieldNow() {
  FieldSquares field{};
  std::size_t at = 0;
  for (const Unit* roster : {PlayerRoster, EnemyRoster}) {
    int count = roster == PlayerRoster ? PlayerCount : EnemyCount;
    for (int i = 0; i < count; ++i) {
      field[at++] = roster[i].alive ? roster[i].column : -1;
      field[at++] = roster[i].alive ? roster[i].row : -1;
    }
  }
  return field;
}

void UpdateDangerZone(Scene scene) {
  DangerOverlay.shown = Aids->dangerZone && Among(scene, DangerScenes);
  if (!DangerOverlay.shown) return;
  // Worked out again only when someone has moved or fallen.
  FieldSquares field = FieldNow();
  if (field != State.field || DangerOverlay.squares.empty()) {
    ComputeDangerZone(DangerOverlay.squares);
    State.field = field;
  }
}

void DrawLine(int x, int y, KitColourValue colour, const std::string& line) {
  KitDrawTextF(x, y, colour, "%s", line.c_str());
}

void DrawForecast(int cursorColumn, int cursorRow) {
  if (SelectedSoldier == nullptr || !OnMap(cursorColumn, cursorRow) ||
      CellAt(cursorColumn, cursorRow).inAttackReach == 0) {
    return;
  }
  const Unit* enemy = EnemyAt(cursorColumn, cursorRow);
  if (enemy == nullptr) return;
  StrikeForecast forecast = ForecastStrike(*SelectedSoldier, *enemy);
  // Beside the square struck, on whichever side has room, inside the screen.
  int squareX = (cursorColumn - Map.viewColumn) * SquareSize;
  int squareY = (cursorRow - Map.viewRow) * SquareSize;
  int x = squareX + SquareSize + 4;
  if (x + ForecastPanelWidth > KitScreenWidth) x = squareX - ForecastPanelWidth - 4;
  int y = std::clamp(squareY + SquareSize / 2 - ForecastPanelHeight / 2, 0,
                     KitScreenHeight - ForecastPanelHeight);
  KitDrawImage(x, y, ForecastImage, 1);
  constexpr int LineHeight = 23;
  int line = y + 4;
  // A felled unit has no HP left to show, whatever the rules leave in its record.
  DrawLine(x + 8, line, TextColour,
           ShownText("命中 %d → HP %d", {forecast.damage, std::max(0, forecast.hpAfterHit)}));
  line += LineHeight;
  DrawLine(x + 8, line, TextColour,
           ShownText("会心 %d → HP %d",
                     {forecast.criticalDamage, std::max(0, forecast.hpAfterCritical)}));
  line += LineHeight;
  DrawLine(x + 8, line, TextColour,
           ShownText("会心%d%  ミス%d%", {forecast.criticalPercent, forecast.missPercent}));
  line += LineHeight;
  if (forecast.hpAfterHit <= 0) {
    DrawLine(x + 8, line, FellColour, ShownText("命中で撃破"));
  } else if (forecast.canFell) {
    DrawLine(x + 8, line, FellColour, ShownText("会心なら撃破"));
  }
}

void DrawBannerNumber(Scene scene, int timer) {
  // The player's banner opens the coming turn.
  int turn = scene == ScenePlayerBanner ? BattleTurn + 1 : BattleTurn;
  KitSetBlend(KitBlendAlpha, BannerOpacity(timer));
  DrawLine(BannerNumberX, BannerNumberY, TextColour, ShownText("ターン %d", turn));
  KitSetBlend(KitBlendNone, 0);
}

bool EverySoldierActed() {
  bool anyAlive = false;
  for (const Unit& soldier : PlayerRoster) {
    if (!soldier.alive) continue;
    anyAlive = true;
    if (soldier.ready) return false;
  }
  return anyAlive;
}

// What stands in a row of the view, as the player phase draws it: the
// units and the cursor.
int ThingsInViewRow(int viewRow) {
  int things = Cursor.row - Map.viewRow == viewRow ? 1 : 0;
  for (const Unit* roster : {PlayerRoster, EnemyRoster}) {
    int count = roster == PlayerRoster ? PlayerCount : EnemyCount;
    for (int i = 0; i < count; ++i) {
      const Unit& unit = roster[i];
      int column = unit.column - Map.viewColumn;
      if (unit.alive && unit.row - Map.viewRow == viewRow && column >= 0 && column < ViewColumns) {
        ++things;
      }
    }
  }
  return things;
}

// The row of the view the hint stands in: out of the status panels' band,
// in the row nearest the edge away from them that nothing stands in, or,
// on a crowded field, the one fewest things stand in. Its line may run
// across the whole screen, in either language, so a row is clear only
// when clear from edge to edge.
int TurnHintRow() {
  int panelTop = StatusPanelTop();
  bool panelsLow = panelTop >= KitScreenHeight / 2;
  int best = -1;
  int fewest = 0;
  for (int i = 0; i < ViewRows; ++i) {
    int row = panelsLow ? i : ViewRows - 1 - i;
    int top = row * SquareSize;
    if (top < panelTop + StatusPanelHeight && panelTop < top + SquareSize) continue;
    int things = ThingsInViewRow(row);
    if (best < 0 || things < fewest) {
      best = row;
      fewest = things;
    }
    if (things == 0) break;
  }
  return best;
}

void DrawTurnHint(Scene scene) {
  if (State.hintTurn != BattleTurn) {
    State.hintTurn = BattleTurn;
    State.hintGone = false;
  }
  if (scene == SceneSystemMenu) State.hintGone = true;
  if (scene != ScenePlayerSelect || State.hintGone || !EverySoldierActed()) return;
  DrawLine(TurnHintX, TurnHintRow() * SquareSize + TurnHintTop, TextColour,
           ShownText("ターンを終えるには: 空いたマスで Z、そして ターン終了"));
}

}  // namespace

void UseAidsOfSettings() {
  const Settings& settings = PlayerSettings();
  AidChoices choices;
  choices.dangerZone = SettingSwitch(settings, "danger_zone").value_or(choices.dangerZone);
  choices.strikeForecast =
      SettingSwitch(settings, "strike_forecast").value_or(choices.strikeForecast);
  choices.turnNumber = SettingSwitch(settings, "turn_number").value_or(choices.turnNumber);
  choices.turnHint = SettingSwitch(settings, "turn_hint").value_or(choices.turnHint);
  choices.hurryKey = SettingSwitch(settings, "hurry_key").value_or(choices.hurryKey);
  choices.enemyIntent = SettingSwitch(settings, "enemy_intent").value_or(choices.enemyIntent);
  std::string speed = SettingWord(settings, "enemy_speed").value_or("1");
  choices.enemySpeed = speed == "4" ? 4 : speed == "2" ? 2 : 1;
  UseAids(choices, true);
}

void UseAidsOfRecording(const std::optional<std::string>& words, const std::string& where,
                        bool saved) {
  AidChoices choices;
  if (!words) {
    UseNoAids();
  } else if (!ReadAidsHeaderWords(*words, choices)) {
    Warn(where + ": unknown aids " + Quoted(*words, 80) + "; it is shown without them");
    UseNoAids();
  } else {
    UseAids(choices, saved);
  }
}

void UseAids(const AidChoices& choices, bool saved) {
  Aids = choices;
  State = AidState{};
  State.saving = saved;
}

bool AidsSaved() { return Aids && State.saving; }

void UseNoAids() {
  Aids.reset();
  State = AidState{};
  DangerOverlay = DangerOverlayRecord{};
}

std::string AidsHeaderWords(const AidChoices& choices) {
  std::string words;
  for (const AidWord& aid : AidWords) {
    if (!(choices.*aid.choice)) continue;
    if (!words.empty()) words += ' ';
    words += aid.word;
  }
  return words.empty() ? "none" : words;
}

bool ReadAidsHeaderWords(const std::string& words, AidChoices& choices) {
  choices = AidChoices{};
  for (const AidWord& aid : AidWords) choices.*aid.choice = false;
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    if (word == "none") continue;
    bool known = false;
    for (const AidWord& aid : AidWords) {
      if (word == aid.word) {
        choices.*aid.choice = true;
        known = true;
      }
    }
    if (!known) return false;
  }
  return true;
}

void LoadAidPictures() {
  if (!Aids) return;
  DangerOverlay.image = KitLoadImage(DangerFilterPicture);
  ForecastImage = KitLoadImage(ForecastPanelPicture);
}

void ReleaseAidPictures() {
  // Whatever was loaded goes, whether or not the aids have changed since.
  if (DangerOverlay.image >= 0) KitDeleteImage(DangerOverlay.image);
  if (ForecastImage >= 0) KitDeleteImage(ForecastImage);
  DangerOverlay.image = -1;
  ForecastImage = -1;
}

void ResetAids() {
  bool saving = State.saving;
  State = AidState{};
  State.saving = saving;
  DangerOverlay.shown = false;
  DangerOverlay.squares.clear();
}

void AidsBeforeScene(const FrameInput& input) {
  if (!Aids) return;
  bool cHeld = input.keys[KitKeyC] != 0;
  bool pressed = cHeld && !State.cHeld;
  State.cHeld = cHeld;
  State.hurryHeld = input.keys[KitKeyTab] != 0;
  if (pressed && Among(SceneId, DangerScenes)) {
    Aids->dangerZone = !Aids->dangerZone;
    if (State.saving) SaveSettingSwitch("danger_zone", Aids->dangerZone);
  }
  UpdateDangerZone(SceneId);
}

void AidsAfterScene(Scene scene, int timer, int cursorColumn, int cursorRow) {
  if (!Aids) return;
  if (Aids->strikeForecast && scene == SceneAttackTarget) DrawForecast(cursorColumn, cursorRow);
  if (Aids->turnNumber && (scene == SceneEnemyBanner || scene == ScenePlayerBanner)) {
    DrawBannerNumber(scene, timer);
  }
  if (Aids->turnHint) DrawTurnHint(scene);
}

int FramesPerShownFrame() {
  if (!Aids || !Among(SceneId, EnemyScenes)) return 1;
  if (Aids->hurryKey && State.hurryHeld) return HurriedSpeed;
  return Aids->enemySpeed;
}
