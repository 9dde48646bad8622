// SPDX-License-Identifier: GPL-3.0-or-later
// A library that takes seconds to load, for the window checks: its
// constructor sleeps as long as it was built to, while the loader holds
// the lock every other load waits on. Built under SDL_mixer's name for a
// slow SDL_mixer, and under Mesa's software driver's for a look at OpenGL
// that gives no answer.
#include <unistd.h>

namespace {

__attribute__((constructor)) void TakeLong() { sleep(SLOW_LIBRARY_SECONDS); }

}  // namespace
