// SPDX-License-Identifier: GPL-3.0-or-later
// The trace of every kit call, in platform/kit_trace.h's lines, when the
// program asked for it (KitTraceCalls): each operation makes its line when
// KitSdlTracing, and KitSdlTrace keeps it with the news.
#pragma once

#include <string>

#include "platform/kit_trace.h"

bool KitSdlTracing();
void KitSdlTrace(const std::string& line);
// The trace's names of image and sound handles.
KitTraceImages& KitSdlTracedImages();
KitTraceSounds& KitSdlTracedSounds();
