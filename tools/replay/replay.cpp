#include "tools/replay/replay.h"

#include "core/scene.h"
#include "platform/kit_record.h"
#include "shell/frame_loop.h"

static void WriteLog(std::ostream* trace) {
  std::vector<std::string> lines = RecordTakeLog();
  if (trace == nullptr) return;
  for (const std::string& line : lines) *trace << line << '\n';
}

int RunReplay(unsigned seed, const std::vector<KeyScriptRun>& script, std::ostream* trace) {
  RecordReset();
  RecordSetLogging(trace != nullptr);
  for (const KeyScriptRun& run : script) RecordQueueKeys(run.frames, run.keys);
  if (trace) *trace << "start\n";
  bool running = StartGame(seed);
  WriteLog(trace);
  for (long frame = 1; running; ++frame) {
    std::int32_t scene = SceneId;
    running = RunFrame();
    if (trace) *trace << "frame " << frame << " scene " << scene << '\n';
    WriteLog(trace);
  }
  if (trace) *trace << "end\n";
  EndGame();
  WriteLog(trace);
  return 0;
}
