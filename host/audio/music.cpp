// Music: MIDI segments sequenced onto a FluidSynth synthesiser inside the mixer, so every
// event, start, loop and hand-over falls on its exact frame of the mixed stream.
#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "host/audio/internal.h"
#include "host/audio/midi_file.h"
#include "host/audio/song_timeline.h"

namespace host {

struct MusicSegment {
  std::string name;
  MidiSong song;
  std::uint32_t repeats = 0;
  // Frames of the song at the rate it was last played at.
  int timed_rate = 0;
  SongTimeline timeline;
  std::vector<std::uint64_t> event_frames;
  std::uint64_t pass_frames = 0;
};

namespace {

constexpr const char* DEFAULT_SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int MIDI_CHANNELS = 16;
constexpr int SUSTAIN_PEDAL = 64;
constexpr std::uint64_t NEVER = std::numeric_limits<std::uint64_t>::max();

struct Playback {
  MusicSegment* segment = nullptr;
  std::uint64_t passes_left = 0;  // after the one playing
  std::uint64_t pass_start = 0;   // device frame where the pass began
  std::size_t next_event = 0;
};

}  // namespace

struct MusicPerformance {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  bool font_loaded = false;
  SoundDevice* device = nullptr;
  Playback primary;
  MusicSegment* queued = nullptr;  // starts at queued_at; the primary fades out from fade_from
  std::uint32_t queued_repeats = 0;
  std::uint64_t queued_at = 0;
  std::uint64_t fade_from = 0;
  float full_gain = 0;  // the synthesiser's own gain, which the fade scales
};

namespace {

void time_segment(MusicSegment* s, int rate) {
  if (s->timed_rate == rate) return;
  s->timeline = SongTimeline(s->song, rate);
  s->event_frames.clear();
  for (const MidiEvent& e : s->song.events) s->event_frames.push_back(s->timeline.frame_at(e.tick));
  s->pass_frames = s->timeline.frame_at(s->song.length);
  s->timed_rate = rate;
}

// Every performance alive, so a segment being released can be taken out of each. Only the
// game's thread changes it or the segments' settings; the audio thread only plays.
std::vector<MusicPerformance*> g_performances;

void release_notes(MusicPerformance* p) {
  for (int channel = 0; channel < MIDI_CHANNELS; ++channel) fluid_synth_cc(p->synth, channel, SUSTAIN_PEDAL, 0);
  fluid_synth_all_notes_off(p->synth, -1);
}

void send(MusicPerformance* p, const MidiEvent& e) {
  const int channel = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80: fluid_synth_noteoff(p->synth, channel, e.data1); break;
    case 0x90: fluid_synth_noteon(p->synth, channel, e.data1, e.data2); break;
    case 0xA0: fluid_synth_key_pressure(p->synth, channel, e.data1, e.data2); break;
    case 0xB0: fluid_synth_cc(p->synth, channel, e.data1, e.data2); break;
    case 0xC0: fluid_synth_program_change(p->synth, channel, e.data1); break;
    case 0xD0: fluid_synth_channel_pressure(p->synth, channel, e.data1); break;
    case 0xE0: fluid_synth_pitch_bend(p->synth, channel, e.data1 | e.data2 << 7); break;
  }
}

// A segment becomes the primary one at `frame`: whatever sounded is cut and the
// synthesiser starts from its reset state at full gain, as a fresh piece should.
void start(MusicPerformance* p, MusicSegment* s, std::uint32_t repeats, std::uint64_t frame) {
  if (p->synth) {
    fluid_synth_system_reset(p->synth);      // programs, controllers and the reverb's tail
    fluid_synth_all_sounds_off(p->synth, -1);  // the reset only releases notes: cut them
    fluid_synth_set_gain(p->synth, p->full_gain);
  }
  p->primary = Playback{s, repeats, frame, 0};
  record_call(AudioCall::MUSIC_STARTED, s->name, s, frame);
}

void stop_primary(MusicPerformance* p) {
  if (!p->primary.segment) return;
  p->primary = Playback{};
  if (p->synth) release_notes(p);
}

// The segment stops playing or waiting here.
void drop(MusicPerformance* p, MusicSegment* s) {
  if (p->queued == s) p->queued = nullptr;
  if (p->primary.segment == s) stop_primary(p);
}

void start_at_once(MusicPerformance* p, MusicSegment* s, std::uint64_t now) {
  p->queued = nullptr;
  start(p, s, s->repeats, now);
}

// A play call: recorded, and the segment timed for the device. The device's frame now.
std::uint64_t take_call(MusicPerformance* p, MusicSegment* s, AudioCall call) {
  const std::uint64_t now = p->device->frames_mixed;
  record_call(call, s->name, s, now);
  time_segment(s, p->device->rate);
  return now;
}

// Everything due at `frame`: a queued start first (the old music stops there), then the
// primary segment's events, then the end of its pass.
void run_due(MusicPerformance* p, std::uint64_t frame) {
  if (p->queued && p->queued_at <= frame) {
    MusicSegment* s = p->queued;
    p->queued = nullptr;
    start(p, s, p->queued_repeats, frame);
  }
  while (MusicSegment* s = p->primary.segment) {
    Playback& play = p->primary;
    while (play.next_event < s->event_frames.size() && play.pass_start + s->event_frames[play.next_event] <= frame)
      send(p, s->song.events[play.next_event++]);
    if (play.next_event < s->event_frames.size() || play.pass_start + s->pass_frames > frame) return;
    if (play.passes_left > 0 && s->pass_frames > 0) {
      --play.passes_left;
      play.pass_start += s->pass_frames;
      play.next_event = 0;
      continue;
    }
    stop_primary(p);
    record_call(AudioCall::MUSIC_ENDED, s->name, s, frame);
  }
}

std::uint64_t next_due(const MusicPerformance* p) {
  std::uint64_t due = p->queued ? p->queued_at : NEVER;
  if (const MusicSegment* s = p->primary.segment) {
    const Playback& play = p->primary;
    const std::uint64_t at = play.next_event < s->event_frames.size() ? s->event_frames[play.next_event] : s->pass_frames;
    due = std::min(due, play.pass_start + at);
  }
  return due;
}

// The old music's ending: a straight fade to silence at the frame the new one starts. It is
// the synthesiser's gain, so what its reverb and its releasing notes keep of the old music
// has faded with it; the gain steps once per synthesiser block.
constexpr std::uint64_t FADE_STEP = 64;

bool fading(const MusicPerformance* p, std::uint64_t frame) {
  return p->queued && p->queued_at > p->fade_from && frame >= p->fade_from;
}

void set_fade_gain(MusicPerformance* p, std::uint64_t frame) {
  const float span = static_cast<float>(p->queued_at - p->fade_from);
  fluid_synth_set_gain(p->synth, p->full_gain * static_cast<float>(p->queued_at - frame) / span);
}

// Where the primary segment reaches its next measure boundary, or the end of its pass.
std::uint64_t next_boundary(MusicPerformance* p, std::uint64_t now) {
  const Playback& play = p->primary;
  const MusicSegment* s = play.segment;
  const std::uint32_t tick = s->timeline.tick_at(now - play.pass_start);
  const std::uint64_t boundary = std::min(s->timeline.frame_at(s->timeline.next_measure(tick)), s->pass_frames);
  return std::max(play.pass_start + boundary, now);
}

}  // namespace

void render_music(MusicPerformance* p, float* out, std::size_t frames, std::uint64_t first) {
  if (!p->synth) return;
  const std::uint64_t end = first + frames;
  for (std::uint64_t frame = first; frame < end;) {
    run_due(p, frame);
    std::uint64_t until = std::min(end, next_due(p));
    if (fading(p, frame)) {
      set_fade_gain(p, frame);
      until = std::min(until, frame + FADE_STEP);
    }
    const int n = static_cast<int>(until - frame);
    const int offset = static_cast<int>(frame - first) * 2;
    fluid_synth_write_float(p->synth, n, out, offset, 2, out, offset + 1, 2);
    frame = until;
  }
}

void detach_music(MusicPerformance* p) { p->device = nullptr; }

std::string soundfont_path() {
  const char* setting = std::getenv("KQ_SOUNDFONT");
  return setting && *setting ? setting : DEFAULT_SOUNDFONT;
}

MusicPerformance* create_music_performance() {
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  auto* p = new MusicPerformance;
  p->settings = settings;
  g_performances.push_back(p);
  return p;
}

bool init_music_performance(MusicPerformance* p, SoundDevice* d) {
  if (!p || p->synth || !d || d->rate == 0 || d->music) return false;
  fluid_settings_setnum(p->settings, "synth.sample-rate", d->rate);
  p->synth = new_fluid_synth(p->settings);
  if (!p->synth) return false;
  p->full_gain = fluid_synth_get_gain(p->synth);
  DeviceLock lock(d);
  p->device = d;
  d->music = p;
  return true;
}

bool add_music_port(MusicPerformance* p) {
  if (!p || !p->synth) return false;
  DeviceLock lock(p->device);
  p->font_loaded = fluid_synth_sfload(p->synth, soundfont_path().c_str(), 1) != FLUID_FAILED;
  return p->font_loaded;
}

void release_music_performance(MusicPerformance* p) {
  if (!p) return;
  {
    DeviceLock lock(p->device);
    p->queued = nullptr;
    stop_primary(p);
    if (p->device) p->device->music = nullptr;
  }
  std::erase(g_performances, p);
  if (p->synth) delete_fluid_synth(p->synth);
  delete_fluid_settings(p->settings);
  delete p;
}

MusicSegment* load_music_segment(const char* path) {
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(path, error)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto* s = new MusicSegment;
  if (!read_midi_file(bytes.data(), bytes.size(), s->song)) {
    delete s;
    return nullptr;
  }
  s->name = path;
  return s;
}

void set_segment_repeats(MusicSegment* s, std::uint32_t repeats) {
  if (s) s->repeats = repeats;
}

void play_segment_now(MusicPerformance* p, MusicSegment* s) {
  if (!p || !p->device || !s) return;
  DeviceLock lock(p->device);
  start_at_once(p, s, take_call(p, s, AudioCall::MUSIC_PLAYED_NOW));
}

void play_segment_at_measure(MusicPerformance* p, MusicSegment* s) {
  if (!p || !p->device || !s) return;
  DeviceLock lock(p->device);
  const std::uint64_t now = take_call(p, s, AudioCall::MUSIC_QUEUED);
  if (!p->primary.segment) return start_at_once(p, s, now);
  if (!p->queued) p->fade_from = now;  // a later change of mind keeps the fade under way
  p->queued = s;
  p->queued_repeats = s->repeats;
  p->queued_at = next_boundary(p, now);
}

void stop_segment(MusicPerformance* p, MusicSegment* s) {
  if (!p || !p->device || !s) return;
  DeviceLock lock(p->device);
  record_call(AudioCall::MUSIC_STOPPED, s->name, s, p->device->frames_mixed);
  drop(p, s);
}

void stop_all_music(MusicPerformance* p) {
  if (!p || !p->device) return;
  DeviceLock lock(p->device);
  record_call(AudioCall::MUSIC_STOPPED, "", nullptr, p->device->frames_mixed);
  p->queued = nullptr;
  stop_primary(p);
}

void release_music_segment(MusicSegment* s) {
  if (!s) return;
  for (MusicPerformance* p : g_performances) {
    DeviceLock lock(p->device);
    drop(p, s);
  }
  delete s;
}

}  // namespace host
