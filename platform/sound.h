// Sound effects: one buffer per sound id, each loaded whole from a PCM WAV file at start-up
// and played by restarting it from the beginning, once. With the sound option anything but 1
// nothing here is made and playing does nothing.
#pragma once

#include "host/audio/audio.h"
#include "host/system/system.h"

constexpr int SOUND_SLOT_COUNT = 20;

extern host::SoundDevice* g_dsound;  // the sound device; the music plays on it too
extern host::SoundBuffer* g_sound_buffers[SOUND_SLOT_COUNT];  // by sound id; nullptr while empty

// How load_wave ended. FATAL: the sound device failed, everything was released and the
// start-up must end; FAILED: the file was missing or bad, its slot stays empty.
enum class WaveLoad { LOADED, FAILED, FATAL };

bool init_sound(host::Window* window);  // the device and its output; false after any failure
WaveLoad load_wave(const char* path, int slot);
void play_sound(int sound_id);  // restarts the slot's sound; nothing when sound is off or the slot is empty
void release_sound();           // every buffer, then the device; safe when nothing exists
