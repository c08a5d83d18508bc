// What a scripted run prints as it goes: the sounds and music that start and stop, with the
// fake clock's millisecond (--sounds), and the scenes, rooms entered and events started (--trace).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "host/audio/audio.h"
#include "host/system/system.h"

// The fake clock with the game's sound mixed on it: whenever the time moves on, the offline
// stream is pulled for as many frames as that time holds, so every sound and music change
// falls on the same millisecond in every run.
class MixingClock : public host::ClockBackend {
 public:
  MixingClock(host::OfflineAudio& audio, int rate) : audio_(audio), rate_(rate) {}
  std::uint32_t now_ms() override;
  void sleep_ms(std::uint32_t ms) override;
  void advance(std::uint32_t ms);                       // as the fake clock's advance, mixing the time
  std::uint32_t peek() const { return clock_.peek(); }  // the time, without counting as a read
  std::uint64_t ms_of_frame(std::uint64_t frame) const;  // the millisecond a mixed frame sounds at

 private:
  void mix_to(std::uint32_t now);
  host::FakeClock clock_{0};
  host::OfflineAudio& audio_;
  int rate_;
  std::uint64_t opened_ms_ = 0;  // when the game opened its stream
  std::uint64_t mixed_ = 0;      // frames mixed since
};

// Prints "SOUND\tms\tfile" and "MUSIC\tms\tfile\tstart|stop" lines (sounds) and
// "SCENE\tms\tname", "ROOM\tms\tid", "EVENT\tms\tid" lines (scenes) to `out`.
class Trace {
 public:
  Trace(bool sounds, bool scenes, const MixingClock& clock, const host::AudioRecorder& recorder, std::FILE* out)
      : sounds_(sounds), scenes_(scenes), clock_(clock), recorder_(recorder), out_(out) {}
  void poll();  // between main-loop passes: what changed since the last poll

 private:
  void print_sounds();
  void print_scenes();
  void stop_music(unsigned long long ms);

  bool sounds_, scenes_;
  const MixingClock& clock_;
  const host::AudioRecorder& recorder_;
  std::FILE* out_;
  std::size_t calls_seen_ = 0;
  const void* sounding_ = nullptr;  // the music segment that sounds now
  std::string sounding_name_;
  std::int32_t scene_ = -1;
  std::int32_t room_entries_ = 0;
  bool in_event_ = false;
  std::int32_t event_ = -1;
};
