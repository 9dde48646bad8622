// SPDX-License-Identifier: GPL-3.0-or-later
// Standard error lent to a pipe while a library that prints its complaints
// there runs (kit_sdl_stderr.cpp), until given back, with what was printed
// in between; if no pipe can be had, it stays where it was.
#pragma once

#include <string>

struct KitSdlStderrLoan {
  int ends[2] = {-1, -1};
  int saved = -1;
};
KitSdlStderrLoan KitSdlLendStderr();
std::string KitSdlReturnStderr(KitSdlStderrLoan& loan);
