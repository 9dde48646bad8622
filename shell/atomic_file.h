// SPDX-License-Identifier: GPL-3.0-or-later
// Files the game writes whole (its settings, the frame log): never half
// written, whatever stops the program or the machine.
#pragma once

#include <string>

// Writes a temporary file in the same folder (made if missing), then
// renames it over path, so a reader sees the old file or the new one. A
// file linked from elsewhere is written where the link leads, even before
// anything is there, and the link stays. One written over keeps its mode,
// a new one gets what the umask leaves of 0666. False with reason ("cannot
// make the folder ...: ...", "cannot write in ...: ...", "cannot write
// ...: ...") when it could not be done; the old file is then as it was.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& reason);
