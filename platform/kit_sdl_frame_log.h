// SPDX-License-Identifier: GPL-3.0-or-later
// The frame log (kit_sdl_frame_log.cpp), when the program asked for one
// (KitKeepFrameLog).
#pragma once

void KitSdlStartFrameLog();
void KitSdlLogFrame(bool presented);
