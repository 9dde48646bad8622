// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "testsupport/invariants.h"
#include "testsupport/random_play.h"
#include "testsupport/session.h"

namespace {

void StartBattle(Session& s, unsigned battle) {
  s.Start(battle);
  RecordSetLogging(false);
  ArrangeRandomBattle(battle);
}

// Random presses of every key but Escape and of the mouse buttons, held for
// a few frames, the pointer here and there; a battle that ends (quit,
// victory, defeat) is started again with the next seed.
std::set<std::int32_t> PlayRandomly(unsigned seed, int frames) {
  std::set<std::int32_t> seen;
  RandomPlayer player;
  player.random.seed(seed);
  Session s;
  unsigned battle = seed;
  StartBattle(s, battle);
  for (int frame = 0; frame < frames; ++frame) {
    const std::vector<int>& held = NextKeys(player);
    if (!s.Run(1, held, player.pointer)) {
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
