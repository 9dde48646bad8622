// SPDX-License-Identifier: GPL-3.0-or-later
// The recording of the game being played: its seed and version in a
// header, then every frame's keys as the game read them, run-length coded
// as a key script. The file is appended while the game runs and written
// out at least once a second, so a game killed mid-battle leaves a
// recording that plays up to its last second.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/texts.h"
#include "platform/kit.h"

struct RecordingStart {
  // Where recordings are kept; empty when there is nowhere to keep one.
  std::filesystem::path folder;
  std::string version;
  unsigned seed = 0;
  // Names the file.
  std::time_t started = 0;
  // A recording in the folder that the rotation must keep: the battle
  // offered to go on. Empty when none is.
  std::string spared;
  // The aids the battle is played with, for the header; empty for none.
  std::string aids = {};
  // The language the game's texts are drawn in.
  Language language = Language::Japanese;
  // The opponent as the run begins, for the header; empty for none named.
  std::string opponent = {};
};

// What is waiting to be written goes out once this long has passed.
constexpr std::int64_t RecordingWriteNanoseconds = 1'000'000'000;

// Creates the run's file, writes its header and removes recordings beyond
// the newest kept. A folder that cannot be written gets one warning line
// on standard error, and nothing is recorded. False then.
bool StartRecording(const RecordingStart& start);
// Notes one frame's keys and mouse as the kit reported them; nothing unless
// recording.
void RecordFrameInput(const std::uint8_t snapshot[256], const KitPointer& pointer);
// The two with the monotonic clock's time given, in nanoseconds, as tests
// give it.
bool StartRecordingAt(const RecordingStart& start, std::int64_t now);
void RecordFrameInputAt(const std::uint8_t snapshot[256], const KitPointer& pointer,
                        std::int64_t now);
// A comment line, "# " and the note, after the frames noted so far: the
// battle's turns and its end, which tell later whether it can go on.
void MarkRecording(const std::string& note);
// Goes on appending to a recording whose frames the game has just played
// again; the pointer stands where its last frame left it. A file that
// cannot be opened gets one warning, and nothing more is recorded.
bool ResumeRecording(const std::filesystem::path& path, int pointerX, int pointerY);
// Closes and removes the recording being made, which holds nothing worth
// keeping: a run that went on with an earlier battle instead.
void DiscardRecording();
// Writes what is left and closes the file. When the game ended its loop
// itself, the frame in which it did is recorded too, so that a replay ends
// the same way.
void StopRecording(bool gameEndedLoop);
// The notes of a battle's turns ("turn 3") and of its end ("end victory").
constexpr const char* BattleTurnNote = "turn";
constexpr const char* BattleEndNote = "end";
// Written after the run of the frame in which the game ended its loop
// itself, as that frame's note.
constexpr const char* GameEndedNote = "the frame in which the game ended";
// The file being written, or the one written last.
std::filesystem::path RecordingPath();
