// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/gen/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

// RIFF is little-endian whatever the machine.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  // Puts the low `bytes` bytes of value out least significant first, so 0x12345678 with 4 bytes
  // becomes 78 56 34 12.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool SaveWav(const Samples& samples, const std::string& path) {
  constexpr std::uint32_t Channels = 1;
  constexpr std::uint32_t BytesPerSample = 2;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * BytesPerSample;
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow
  // ("WAVE", the 24-byte fmt chunk and the 8-byte data heading) plus the sample bytes.
  PutLittle(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  // The fmt body is 16 bytes: format, channels, rate, byte rate, block align and bits per sample,
  // written in that order below.
  PutLittle(out, 16, 4);
  // Plain PCM.
  PutLittle(out, 1, 2);
  PutLittle(out, Channels, 2);
  PutLittle(out, SoundSampleRate, 4);
  // Byte rate is rate × 1 channel × 2 bytes; the block align after it is 2 and the bit depth 16.
  PutLittle(out, SoundSampleRate * Channels * BytesPerSample, 4);
  PutLittle(out, Channels * BytesPerSample, 2);
  PutLittle(out, 8 * BytesPerSample, 2);
  out += "data";
  PutLittle(out, dataBytes, 4);
  for (double sample : samples) {
    // Clamped, then scaled so 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives lround(16383.5) =
    // 16384.
    long value = std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0);
    // Going through int16 keeps the two's-complement bit pattern, so -1 is written as FF FF.
    PutLittle(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFF, 2);
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // False when the file could not be opened or the write failed.
  return static_cast<bool>(file);
}
