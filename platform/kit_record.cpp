// SPDX-License-Identifier: GPL-3.0-or-later
// The recording kit: no window and no sound device. Keys and the mouse come
// from a queue of frames, and every call is logged as a line
// (platform/kit_trace.h): the operation, then its arguments; an image or a
// sound as its file's path (plus "#cell" for a sheet cell), a text in double
// quotes followed by its colour as r,g,b.
#include "platform/kit_record.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_host.h"
#include "platform/kit_trace.h"
#include "platform/readable_file.h"

namespace {

// Frames held with the same keys, kept as one entry however long the run,
// so a long script costs no more memory than a short one.
struct KeyRun {
  long long frames = 0;
  std::array<std::uint8_t, 256> keys{};
  RecordPointerRun pointer;
};

struct RecordState {
  // Handles are given out in order from 0 and never forgotten.
  KitTraceImages images;
  KitTraceSounds sounds;
  std::deque<KeyRun> keyRuns;
  // The pointer of the frame whose keys were read last.
  KitPointer pointer;
  std::vector<std::string> log;
  bool logging = true;
  bool ended = false;
};

RecordState Record;

std::string FormatArgs(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string FormatArgs(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

// Callers ask first, so a long run with logging off builds no lines.
bool Logging() { return Record.logging; }

void Log(std::string line) { Record.log.push_back(std::move(line)); }

bool LiveHandle(int handle, const KitTraceImages& handles = Record.images) {
  auto found = handles.find(handle);
  return found != handles.end() && found->second.live;
}

int LiveSound(int handle) { return LiveHandle(handle, Record.sounds) ? 0 : -1; }

int NewHandle(const char* path, int cell) {
  int handle = static_cast<int>(Record.images.size());
  KitTraceNoteImage(Record.images, handle, path, cell);
  return handle;
}

// A picture is looked at here, never read, so any size will do.
constexpr FileKind AnyPicture{"a picture", std::numeric_limits<std::size_t>::max()};

bool FileReadable(const char* path) {
  std::string why;
  return path != nullptr && CheckFileToRead(path, AnyPicture, why) == FileCheck::Ready;
}

int Clamp255(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

}  // namespace

void RecordReset() { Record = RecordState{}; }

void RecordQueueKeys(long long frames, const std::vector<int>& scanCodes,
                     const RecordPointerRun& pointer) {
  if (frames <= 0) return;
  KeyRun run;
  run.frames = frames;
  run.pointer = pointer;
  for (int code : scanCodes) run.keys[code & 0xFF] = 1;
  Record.keyRuns.push_back(run);
}

bool RecordKeysQueued() { return !Record.keyRuns.empty(); }

std::vector<std::string> RecordTakeLog() {
  std::vector<std::string> taken;
  taken.swap(Record.log);
  return taken;
}

void RecordSetLogging(bool on) { Record.logging = on; }

std::string RecordKeyName(int scanCode) { return KitTraceKeyName(scanCode); }

namespace {

int Live(const KitTraceImages& handles) {
  int live = 0;
  for (const auto& [handle, file] : handles) live += file.live ? 1 : 0;
  return live;
}

}  // namespace

int RecordLiveImages() { return Live(Record.images); }

int RecordLiveSounds() { return Live(Record.sounds); }

int KitSetLogOutput(int enabled) {
  if (Logging()) Log(KitTraceNumbers(__func__, {enabled}));
  return 0;
}

int KitSetWindowTitle(const char* title) {
  if (Logging()) Log(KitTraceSetWindowTitle(title));
  return 0;
}

int ChangeWindowMode(int windowed) {
  if (Logging()) Log(KitTraceNumbers(__func__, {windowed}));
  return 0;
}

int KitInit() {
  if (Logging()) Log(KitTraceNumbers(__func__));
  return 0;
}

int KitSetDrawTargetBack(int target) {
  if (Logging()) Log(KitTraceNumbers(__func__, {target}));
  return 0;
}

int KitFlip() {
  if (Logging()) Log(KitTraceNumbers(__func__));
  return Record.ended ? -1 : 0;
}

int KitProcessMessages() {
  if (Logging()) Log(KitTraceNumbers(__func__));
  // The script used up closes the window.
  return (Record.ended || Record.keyRuns.empty()) ? -1 : 0;
}

int KitClearScreen() {
  if (Logging()) Log(KitTraceNumbers(__func__));
  return Record.ended ? -1 : 0;
}

int KitReadKeyboard(std::uint8_t keys[256]) {
  std::array<std::uint8_t, 256> frame{};
  Record.pointer.buttons = 0;
  if (!Record.keyRuns.empty()) {
    KeyRun& run = Record.keyRuns.front();
    frame = run.keys;
    // The frame's pointer goes with its keys; a placed pointer stays put.
    if (run.pointer.placed) {
      Record.pointer.x = run.pointer.x;
      Record.pointer.y = run.pointer.y;
    }
    Record.pointer.buttons = run.pointer.buttons;
    if (--run.frames == 0) Record.keyRuns.pop_front();
  }
  std::copy(frame.begin(), frame.end(), keys);
  if (Logging()) Log(KitTraceReadKeyboard(keys));
  return 0;
}

int KitReadPointer(KitPointer* pointer) {
  KitPointer& now = Record.pointer;
  now.inside = KitPointOnScreen(now.x, now.y);
  if (Logging()) Log(KitTraceReadPointer(now));
  if (pointer == nullptr) return -1;
  *pointer = now;
  return 0;
}

int KitLoadImage(const char* path) {
  bool ok = FileReadable(path);
  if (Logging()) Log(KitTraceLoadImage(path, ok));
  return ok ? NewHandle(path, -1) : KitInvalidHandle;
}

int KitLoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                      int cellHeight, int* handles) {
  bool ok = count > 0 && columns > 0 && rows > 0 &&
            count <= static_cast<long long>(columns) * rows && cellWidth > 0 && cellHeight > 0 &&
            FileReadable(path);
  if (Logging()) {
    Log(KitTraceLoadImageSheet(path, count, columns, rows, cellWidth, cellHeight, ok));
  }
  for (int k = 0; k < count; ++k) handles[k] = ok ? NewHandle(path, k) : KitInvalidHandle;
  return ok ? 0 : -1;
}

int KitDeleteImage(int handle) {
  if (Logging()) Log(KitTraceDeleteImage(Record.images, handle));
  if (!LiveHandle(handle)) return -1;
  KitTraceNoteRelease(Record.images, handle);
  return 0;
}

int KitDeleteAllSounds(int keep) {
  if (Logging()) Log(KitTraceNumbers(__func__, {keep}));
  KitTraceNoteReleaseAll(Record.sounds);
  return 0;
}

int KitLoadSound(const char* path) {
  bool ok = FileReadable(path);
  if (Logging()) Log(KitTraceLoadSound(path, ok));
  if (!ok) return KitInvalidHandle;
  int handle = static_cast<int>(Record.sounds.size());
  KitTraceNoteImage(Record.sounds, handle, path, -1);
  return handle;
}

int KitSetSoundVolume(int handle, int volume) {
  if (Logging()) Log(KitTraceSound(__func__, Record.sounds, handle, {volume}));
  return LiveSound(handle);
}

int KitPlaySound(int handle) {
  if (Logging()) Log(KitTraceSound(__func__, Record.sounds, handle));
  return LiveSound(handle);
}

int KitPlayMusic(int handle) {
  if (Logging()) Log(KitTraceSound(__func__, Record.sounds, handle));
  return LiveSound(handle);
}

int KitStopMusic() {
  if (Logging()) Log(KitTraceNumbers(__func__));
  return 0;
}

int KitPauseMusic(int paused) {
  if (Logging()) Log(KitTraceNumbers(__func__, {paused}));
  return 0;
}

int KitDeleteAllImages(int keep) {
  if (Logging()) Log(KitTraceNumbers(__func__, {keep}));
  KitTraceNoteReleaseAll(Record.images);
  return 0;
}

int KitDrawImage(int x, int y, int handle, int transparent) {
  if (Logging()) Log(KitTraceDrawImage(Record.images, x, y, handle, transparent));
  return LiveHandle(handle) ? 0 : -1;
}

int KitDrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int handle,
                     int transparent, int mirrored) {
  if (Logging()) {
    Log(KitTraceDrawImagePart(Record.images, x, y, sourceX, sourceY, width, height, handle,
                              transparent, mirrored));
  }
  return LiveHandle(handle) ? 0 : -1;
}

int KitDrawText(int x, int y, const char* text, KitColourValue colour, KitColourValue edgeColour) {
  if (Logging()) Log(KitTraceDrawText(x, y, text, colour, edgeColour));
  return 0;
}

int KitDrawTextF(int x, int y, KitColourValue colour, const char* format, ...) {
  if (!Logging()) return 0;
  va_list args;
  va_start(args, format);
  std::string text = FormatArgs(format, args);
  va_end(args);
  Log(KitTraceDrawTextF(x, y, text, colour));
  return 0;
}

int KitSetBlend(int mode, int parameter) {
  if (Logging()) Log(KitTraceNumbers(__func__, {mode, parameter}));
  return 0;
}

KitColourValue KitColour(int red, int green, int blue) {
  if (Logging()) Log(KitTraceNumbers(__func__, {red, green, blue}));
  return (static_cast<KitColourValue>(Clamp255(red)) << 16) |
         (static_cast<KitColourValue>(Clamp255(green)) << 8) |
         static_cast<KitColourValue>(Clamp255(blue));
}

int KitSetUnseen(int unseen) {
  if (Logging()) Log(KitTraceNumbers(__func__, {unseen}));
  return 0;
}

int KitSetOverlay(const char* text) {
  if (Logging()) Log(KitTraceSetOverlay(text));
  return 0;
}

int KitSetFontType(int type) {
  if (Logging()) Log(KitTraceNumbers(__func__, {type}));
  return 0;
}

int KitSetFontFace(const char* face, int charset) {
  if (Logging()) Log(KitTraceSetFontFace(face, charset));
  return 0;
}

int KitSetFontSize(int size) {
  if (Logging()) Log(KitTraceNumbers(__func__, {size}));
  return 0;
}

int KitEnd() {
  if (Logging()) Log(KitTraceNumbers(__func__));
  Record.ended = true;
  return 0;
}

// No window, no sound device, no font and no clock: what is handed down is
// not needed, and there is never anything to tell beyond the log.
void KitHandWindowChoices(const KitWindowChoices&) {}

void KitHandSoundChoices(const KitSoundChoices&) {}

void KitHandTextSample(const std::string&, const std::string&) {}

void KitTraceCalls(bool) {}

void KitKeepFrameLog(bool) {}

std::vector<KitFrameEnd> KitTakeFrameLog() { return {}; }

void KitTakeNews(KitNews& news) { news = KitNews{}; }
