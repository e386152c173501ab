#pragma once
// 16-bit PCM in a RIFF/WAVE wrapper: how a made clip is handed to the mixer,
// and how it is written out to be listened to outside the game.
#include <cstdint>
#include <span>
#include <string>

namespace frontend {

std::string EncodeWav(std::span<const std::int16_t> monoSamples, int sampleRate);

}  // namespace frontend
