// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replay/replay.h"

#include "core/scene.h"
#include "platform/kit_record.h"
#include "shell/frame_loop.h"

static void WriteLog(std::ostream* trace) {
  // The log is fetched whether or not a trace is wanted.
  std::vector<std::string> lines = RecordTakeLog();
  if (trace == nullptr) return;
  for (const std::string& line : lines) *trace << line << '\n';
}

void TopUpRecordKeys(KeyScriptReader& script) {
  // Returns while keys are still queued or when no run is left, so the kit holds one run at most.
  if (RecordKeysQueued()) return;
  KeyScriptRun run;
  if (!ReadKeyScriptRun(script, run)) return;
  // The run's pointer state is queued together with its keys.
  RecordPointerRun pointer{run.pointerPlaced, run.pointerX, run.pointerY, run.buttons};
  RecordQueueKeys(run.frames, run.keys, pointer);
}

int RunReplay(unsigned seed, std::istream& script, std::ostream* trace, bool recording) {
  RecordReset();
  RecordSetLogging(trace != nullptr);
  KeyScriptReader reader;
  reader.in = &script;
  reader.dropCutLine = recording;
  if (trace) *trace << "start\n";
  bool running = StartGame(seed);
  // StartGame's kit calls are written out before frame 1.
  WriteLog(trace);
  for (long frame = 1; running; ++frame) {
    // Read before RunFrame, so each "frame N scene S" line names the scene the frame began in.
    std::int32_t scene = SceneId;
    TopUpRecordKeys(reader);
    running = RunFrame();
    if (trace) *trace << "frame " << frame << " scene " << scene << '\n';
    WriteLog(trace);
  }
  if (trace) *trace << "end\n";
  EndGame();
  WriteLog(trace);
  // Always 0 once the loop ends.
  return 0;
}
