// The sound effects under "wave/" (PCM WAV: RIFF/WAVE with "fmt " and "data" chunks) and the
// music under "midi/" (standard MIDI files in 4/4).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make_data/output.h"

namespace make_data {

constexpr int SAMPLE_RATE = 22050;

// 16-bit mono PCM at SAMPLE_RATE.
std::string encode_wav(const std::vector<std::int16_t>& samples);

void write_sounds(Output& out);
void write_music(Output& out);

}  // namespace make_data
