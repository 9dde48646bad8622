// SPDX-License-Identifier: GPL-3.0-or-later
// A working folder with the map and both rosters loaded, on the recording
// kit, its log emptied.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "map/battle_map.h"
#include "platform/kit_record.h"
#include "testsupport/game_dir.h"
#include "units/unit.h"

struct LoadedField {
  GameDir dir;
  explicit LoadedField(const std::string& mapText = OpenFieldMapText()) : dir(mapText) {
    RecordReset();
    std::string problem;
    EXPECT_TRUE(ReadBattleMap(problem) && LoadBattleMap(problem) && LoadPlayerRoster(problem) &&
                LoadEnemyRoster(problem))
        << problem;
    RecordTakeLog();
  }
};
