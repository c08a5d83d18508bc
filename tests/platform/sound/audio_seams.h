// The audio seams of one test of the game's sound code: the offline stream, the recorded
// play and stop calls, the recorded boxes (not echoed), and sound switched on.
#pragma once

#include "game/options.h"
#include "host/audio/audio.h"
#include "host/system/system.h"

class AudioSeams {
 public:
  AudioSeams() {
    host::set_audio_output(&output);
    host::set_audio_recorder(&recorder);
    host::set_message_boxes(&boxes);
    host::set_box_echo(false);
    g_sound_on = 1;
  }
  ~AudioSeams() {
    g_sound_on = 0;
    host::set_box_echo(true);
    host::set_message_boxes(nullptr);
    host::set_audio_recorder(nullptr);
    host::set_audio_output(nullptr);
  }
  host::OfflineAudio output{48000};
  host::AudioRecorder recorder;
  host::BoxRecorder boxes;
};
