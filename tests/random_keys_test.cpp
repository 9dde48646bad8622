#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tests/invariants.h"
#include "tests/session.h"

namespace {

constexpr int KeyChoices[] = {KeyZ, KeyX, KeyUp, KeyDown, KeyLeft, KeyRight};

// Every other battle is a skirmish: the enemies in a block beside the
// soldiers and everybody weak, so strikes and falls come soon.
void ArrangeSkirmish() {
  PutOnSquare(PlayerRoster[6], 10, 8);
  PutOnSquare(PlayerRoster[7], 7, 9);
  PutOnSquare(PlayerRoster[8], 9, 9);
  int square = 0;
  for (Unit& enemy : EnemyRoster) {
    int column = 0;
    int row = 0;
    do {
      column = 11 + square % 3;
      row = 6 + square / 3;
      ++square;
    } while (CellAt(column, row).occupant != -1);
    PutOnSquare(enemy, column, row);
  }
  for (Unit& unit : PlayerRoster) unit.hp = 12;
  for (Unit& unit : EnemyRoster) unit.hp = 12;
}

void StartBattle(Session& s, unsigned battle) {
  s.Start(battle);
  RecordSetLogging(false);
  if (battle % 2 == 1) ArrangeSkirmish();
  // A few enemies only, so the random player can win too.
  if (battle % 4 == 3) KeepOnly({0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1});
}

// Random presses of every key but Escape, held for a few frames; a battle
// that ends (quit, victory, defeat) is started again with the next seed.
std::set<std::int32_t> PlayRandomly(unsigned seed, int frames) {
  std::set<std::int32_t> seen;
  std::mt19937 random(seed);
  Session s;
  unsigned battle = seed;
  StartBattle(s, battle);
  std::vector<int> held;
  int holdLeft = 0;
  for (int frame = 0; frame < frames; ++frame) {
    if (holdLeft-- <= 0) {
      held.clear();
      for (int key : KeyChoices) {
        if (random() % 4 == 0) held.push_back(key);
      }
      holdLeft = static_cast<int>(random() % 6);
      // Quitting is one path among many; taken every time it would end
      // most battles before they got anywhere.
      bool onQuit = SceneId == SceneSystemMenu && Menu.index == 1;
      if (onQuit && random() % 10 != 0) std::erase(held, KeyZ);
    }
    if (!s.Run(1, held)) {
      s.End();
      s.ended = false;
      StartBattle(s, ++battle);
      continue;
    }
    seen.insert(SceneId);
    std::string broken = BrokenInvariant();
    EXPECT_EQ(broken, "") << "seed " << seed << " frame " << frame << " scene " << SceneId;
    if (!broken.empty()) break;
  }
  return seen;
}

TEST(RandomKeys, NeverBreakTheFieldsRules) {
  std::set<std::int32_t> seen;
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::set<std::int32_t> more = PlayRandomly(seed, 15000);
    seen.insert(more.begin(), more.end());
  }
  // The keys must have taken the battle through every scene to mean much;
  // a random player never beats all its foes, which the winning battle
  // script covers instead.
  for (std::int32_t scene = 0; scene <= 17; ++scene) {
    if (scene == 6 || scene == SceneGameClear) continue;
    EXPECT_TRUE(seen.count(scene)) << "scene " << scene << " never reached";
  }
}

}  // namespace
