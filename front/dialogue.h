// The story's spoken lines: one numbered table of single caption lines that the event scripts
// name by number, and the caption itself, centred near the bottom of the screen (two place
// captions stand at mid-screen).
#pragma once

#include <cstdint>

#include "front/text_overlay.h"

constexpr int DIALOGUE_LINE_COUNT = 111;
constexpr std::int32_t DIALOGUE_NONE = 0;  // a full-width space: what a step without a line shows

extern const SjisTable<DIALOGUE_LINE_COUNT, 256> g_dialogue_lines;

void draw_dialogue_line(std::int32_t n);  // row n once onto the back buffer; a row outside the table draws nothing
