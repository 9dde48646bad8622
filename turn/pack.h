// SPDX-License-Identifier: GPL-3.0-or-later
// Pack: Tactician's score, but the enemies plan together, one after
// another in the order they act, each on the HP the strikes planned before
// its own will leave (a plain hit's worth): a soldier an earlier strike
// fells is struck by none after it, and one it wounds is finished. The
// acting enemy takes, of its best strike on each soldier in reach, the
// one after which the plan of the whole phase scores best; the plan is
// made again as each enemy acts, on the HP the rolls really left.
#pragma once

#include "turn/enemy_choice.h"

EnemyChoice PackChoice(const Unit& enemy);
