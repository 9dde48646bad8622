// SPDX-License-Identifier: GPL-3.0-or-later
// WAV output: 16-bit PCM, one channel, at SoundSampleRate.
#pragma once

#include <string>

#include "tools/gen/synth.h"

// Samples beyond -1 to 1 are clipped. False when the file cannot be written.
bool SaveWav(const Samples& samples, const std::string& path);
