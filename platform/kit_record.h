// Controls of the recording kit: a scripted keyboard in, a log of every
// kit call out. Only tools, tests and benchmarks include this.
#pragma once

#include <string>
#include <vector>

// Forgets images, keys, log and settings, as a fresh process would have.
void RecordReset();
// COUNT frames during which the given scan codes are held. The window
// counts as closed once the queued frames are used up.
void RecordQueueKeys(long long frames, const std::vector<int>& scanCodes);
// False once every queued frame has been read.
bool RecordKeysQueued();
// Returns and clears the calls logged so far, one line each.
std::vector<std::string> RecordTakeLog();
// Logging costs time on long runs; off, calls are still carried out.
void RecordSetLogging(bool on);
// Name of a scan code in logs and key scripts ("Z", "Up", ...), or hex.
std::string RecordKeyName(int scanCode);
// Image handles still alive.
int RecordLiveImages();
