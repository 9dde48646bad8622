// The recording kit: no window. Keys and the mouse come from a queue of
// frames, and every call is logged as a line: the operation, then its
// arguments; an image as its file's path (plus "#cell" for a sheet cell), a
// text in double quotes followed by its colour as r,g,b.
#include "platform/kit_record.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/kit.h"

namespace {

struct RecordImage {
  std::string path;
  // -1 for a whole image.
  int cell = -1;
  bool live = true;
};

// Frames held with the same keys, kept as one entry however long the run,
// so a long script costs no more memory than a short one.
struct KeyRun {
  long long frames = 0;
  std::array<std::uint8_t, 256> keys{};
  RecordPointerRun pointer;
};

struct RecordState {
  std::vector<RecordImage> images;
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

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  if (!Record.logging) return;
  va_list args;
  va_start(args, format);
  Record.log.push_back(FormatArgs(format, args));
  va_end(args);
}

bool LiveHandle(int handle) {
  return handle >= 0 && handle < static_cast<int>(Record.images.size()) &&
         Record.images[handle].live;
}

std::string HandleName(int handle) {
  if (handle < 0 || handle >= static_cast<int>(Record.images.size())) {
    return std::to_string(handle);
  }
  const RecordImage& image = Record.images[handle];
  std::string name;
  if (!image.live) name.append("released:");
  name.append(image.path);
  if (image.cell >= 0) name.append("#").append(std::to_string(image.cell));
  return name;
}

std::string ColourText(KitColourValue colour) {
  return std::to_string((colour >> 16) & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
         std::to_string(colour & 0xFF);
}

bool FileReadable(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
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

std::string RecordKeyName(int scanCode) {
  for (const KitKeyName& key : KitKeyNames) {
    if (key.code == scanCode) return key.name;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", scanCode & 0xFF);
  return hex;
}

int RecordLiveImages() {
  int live = 0;
  for (const RecordImage& image : Record.images) live += image.live ? 1 : 0;
  return live;
}

int KitSetLogOutput(int enabled) {
  Log("KitSetLogOutput %d", enabled);
  return 0;
}

int KitSetWindowTitle(const char* title) {
  Log("KitSetWindowTitle \"%s\"", title);
  return 0;
}

int ChangeWindowMode(int windowed) {
  Log("ChangeWindowMode %d", windowed);
  return 0;
}

int KitInit() {
  Log("KitInit");
  return 0;
}

int KitSetDrawTargetBack(int target) {
  Log("KitSetDrawTargetBack %d", target);
  return 0;
}

int KitFlip() {
  Log("KitFlip");
  return Record.ended ? -1 : 0;
}

int KitProcessMessages() {
  Log("KitProcessMessages");
  // The script used up closes the window.
  return (Record.ended || Record.keyRuns.empty()) ? -1 : 0;
}

int KitClearScreen() {
  Log("KitClearScreen");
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
  std::string held;
  for (int k = 0; k < 256; ++k) {
    keys[k] = frame[k];
    if (frame[k] != 0) held.append(" ").append(RecordKeyName(k));
  }
  Log("KitReadKeyboard%s", held.c_str());
  return 0;
}

int KitReadPointer(KitPointer* pointer) {
  KitPointer& now = Record.pointer;
  now.inside = now.x >= 0 && now.y >= 0 && now.x < KitScreenWidth && now.y < KitScreenHeight;
  std::string text = std::to_string(now.x) + " " + std::to_string(now.y);
  if (!now.inside) text.append(" off");
  for (const KitPointerButtonName& button : KitPointerButtonNames) {
    if ((now.buttons & button.button) != 0) text.append(" ").append(button.shortName);
  }
  Log("KitReadPointer %s", text.c_str());
  if (pointer == nullptr) return -1;
  *pointer = now;
  return 0;
}

int KitLoadImage(const char* path) {
  bool ok = FileReadable(path);
  Log("KitLoadImage %s%s", path, ok ? "" : " failed");
  if (!ok) return KitInvalidHandle;
  Record.images.push_back(RecordImage{path, -1, true});
  return static_cast<int>(Record.images.size()) - 1;
}

int KitLoadImageSheet(const char* path, int count, int columns, int rows, int cellWidth,
                      int cellHeight, int* handles) {
  bool ok = count > 0 && columns > 0 && rows > 0 &&
            count <= static_cast<long long>(columns) * rows && cellWidth > 0 && cellHeight > 0 &&
            FileReadable(path);
  Log("KitLoadImageSheet %s %d %d %d %d %d%s", path, count, columns, rows, cellWidth, cellHeight,
      ok ? "" : " failed");
  for (int k = 0; k < count; ++k) {
    if (!ok) {
      handles[k] = KitInvalidHandle;
      continue;
    }
    Record.images.push_back(RecordImage{path, k, true});
    handles[k] = static_cast<int>(Record.images.size()) - 1;
  }
  return ok ? 0 : -1;
}

int KitDeleteImage(int handle) {
  Log("KitDeleteImage %s", HandleName(handle).c_str());
  if (!LiveHandle(handle)) return -1;
  Record.images[handle].live = false;
  return 0;
}

int KitDeleteAllSounds(int keep) {
  Log("KitDeleteAllSounds %d", keep);
  return 0;
}

int KitDeleteAllImages(int keep) {
  Log("KitDeleteAllImages %d", keep);
  for (RecordImage& image : Record.images) image.live = false;
  return 0;
}

int KitDrawImage(int x, int y, int handle, int transparent) {
  Log("KitDrawImage %d %d %s%s", x, y, HandleName(handle).c_str(), transparent ? "" : " opaque");
  return LiveHandle(handle) ? 0 : -1;
}

int KitDrawImagePart(int x, int y, int sourceX, int sourceY, int width, int height, int handle,
                     int transparent, int mirrored) {
  Log("KitDrawImagePart %d %d %d %d %d %d %s%s%s", x, y, sourceX, sourceY, width, height,
      HandleName(handle).c_str(), transparent ? "" : " opaque", mirrored ? " mirrored" : "");
  return LiveHandle(handle) ? 0 : -1;
}

int KitDrawText(int x, int y, const char* text, KitColourValue colour, KitColourValue edgeColour) {
  Log("KitDrawText %d %d \"%s\" %s %s", x, y, text, ColourText(colour).c_str(),
      ColourText(edgeColour).c_str());
  return 0;
}

int KitDrawTextF(int x, int y, KitColourValue colour, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = FormatArgs(format, args);
  va_end(args);
  Log("KitDrawTextF %d %d \"%s\" %s", x, y, text.c_str(), ColourText(colour).c_str());
  return 0;
}

int KitSetBlend(int mode, int parameter) {
  Log("KitSetBlend %d %d", mode, parameter);
  return 0;
}

KitColourValue KitColour(int red, int green, int blue) {
  Log("KitColour %d %d %d", red, green, blue);
  return (static_cast<KitColourValue>(Clamp255(red)) << 16) |
         (static_cast<KitColourValue>(Clamp255(green)) << 8) |
         static_cast<KitColourValue>(Clamp255(blue));
}

int KitSetFontType(int type) {
  Log("KitSetFontType %d", type);
  return 0;
}

int KitSetFontFace(const char* face, int charset) {
  Log("KitSetFontFace \"%s\" %d", face, charset);
  return 0;
}

int KitSetFontSize(int size) {
  Log("KitSetFontSize %d", size);
  return 0;
}

int KitEnd() {
  Log("KitEnd");
  Record.ended = true;
  return 0;
}
