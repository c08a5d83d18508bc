// Background music: standard MIDI files loaded at start-up as segments, one per music id,
// played on the sound device. Area music changes at the next measure; scenes start theirs
// at once. With the sound option anything but 1 nothing here is made and every call does nothing.
#pragma once

#include "host/audio/audio.h"

constexpr int MUSIC_SLOT_COUNT = 21;
constexpr int MUSIC_REPEAT_ENDLESS = 60000;  // what area music passes: it plays as long as the game runs

extern host::MusicPerformance* g_performance;
extern host::MusicSegment* g_music_segments[MUSIC_SLOT_COUNT];  // by music id; nullptr while empty

int init_music();                                  // 1, or 0 after its message
int load_music(int slot, const char* file_name);   // 1, or 0 after its message; the name as given
void play_music(int music_id, int repeats);        // at the next measure, after an ending of the music playing
void play_music_now(int music_id, int repeats);    // in place of the music playing, at once
void stop_music(int music_id);                     // that segment only, at once
void release_music();                              // everything; nothing when there is no performance
