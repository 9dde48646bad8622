// SPDX-License-Identifier: GPL-3.0-or-later
// What a strike is worth to Tactician and Pack: a few terms, each with its
// weight, summed. The whole of their judgement is in this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "units/unit.h"

enum class ScoreTerm { SureKill, ExpectedDamage, MissingHp, Threat };

struct ScoreWeight {
  ScoreTerm term;
  const char* name;
  int weight;
};

// The terms decide in this order: a sure kill outweighs any damage, and
// damage outweighs the wounds a soldier already has but where two strikes
// are near alike; the threat is a penalty taken from the sum. Units: a
// hundredth of a hit point of expected damage scores 1.
constexpr ScoreWeight ScoreWeights[] = {
    // 1 when a plain hit fells the soldier, so that only a miss saves it:
    // more than any strike's damage, a kill removes a soldier's strikes.
    {ScoreTerm::SureKill, "sure kill", 10000},
    // The HP the strike takes on average, in hundredths, with the odds the
    // strike forecast gives (a critical 20 %, a miss 8 %, else a hit), each
    // outcome capped at the HP the soldier has: overkill is worth nothing.
    {ScoreTerm::ExpectedDamage, "expected damage", 1},
    // The HP the soldier has already lost: of strikes near alike, the one
    // that brings a wounded soldier nearer its fall.
    {ScoreTerm::MissingHp, "missing HP", 1},
    // The soldiers still standing that could strike the square the enemy
    // ends on, in their next turn (not one this strike surely fells): of
    // squares alike, the one fewer can answer from; half a hit point each.
    {ScoreTerm::Threat, "threat", -50},
};

constexpr std::size_t ScoreTermCount = std::size(ScoreWeights);

// One value a term, in the table's order.
using ScoreTerms = std::array<int, ScoreTermCount>;

// Soldiers by roster bit: 1 << index in PlayerRoster.
using SoldierSet = std::uint16_t;
constexpr SoldierSet SoldierBit(int index) { return static_cast<SoldierSet>(1u << index); }

// enemy striking PlayerRoster[soldier] as though the soldier had hp left
// (Pack plans on the HP its earlier strikes will leave), from a square the
// soldiers of threatening could strike next turn.
ScoreTerms StrikeTerms(const Unit& enemy, int soldier, int hp, SoldierSet threatening);
// The weighted sum.
int Score(const ScoreTerms& terms);
// The damage of a plain hit, as much as the soldier's HP loses by it.
int HitDamage(const Unit& enemy, const Unit& soldier);
