/*
 * Plays music segments from a table indexed by music id, through one shared performance.
 * init_music must succeed before anything can sound, and it needs g_dsound to be set up already;
 * load_music then fills the slots that the play and stop calls look up.
 */
#include "platform/music.h"

#include "game/options.h"
#include "host/system/system.h"
#include "platform/sound.h"

host::MusicPerformance* g_performance = nullptr;
host::MusicSegment* g_music_segments[MUSIC_SLOT_COUNT] = {};

namespace {

void music_box(const char* text) { host::message_box(text, "", host::MB_TOPMOST); }

// The segment to play or stop, when there is music at all.
host::MusicSegment* playable_segment(int music_id) {
  // The id indexes the table unchecked, so callers must pass 0 to 20. An empty slot also yields
  // nullptr, which callers treat as nothing to do.
  if (g_sound_on != 1 || !g_performance) return nullptr;
  return g_music_segments[music_id];
}

}  // namespace

int init_music() {
  g_performance = host::create_music_performance();
  // A failure here or below leaves cleaning up to release_music, which copes with a missing
  // performance and with empty slots.
  if (!g_performance) {
    music_box("CreatePerformance失敗");
    return 0;
  }
  if (!host::init_music_performance(g_performance, g_dsound)) {
    music_box("Init失敗");
    return 0;
  }
  if (!host::add_music_port(g_performance)) {
    music_box("AddPort失敗");
    return 0;
  }
  return 1;
}

int load_music(int slot, const char* file_name) {
  // The old pointer is overwritten, not released, so a slot should be empty when it is loaded.
  g_music_segments[slot] = host::load_music_segment(file_name);
  if (!g_music_segments[slot]) {
    music_box("GetObject失敗");
    return 0;
  }
  return 1;
}

void play_music(int music_id, int repeats) {
  host::MusicSegment* segment = playable_segment(music_id);
  if (!segment) return;
  host::set_segment_repeats(segment, static_cast<std::uint32_t>(repeats));
  host::play_segment_at_measure(g_performance, segment);
}

void play_music_now(int music_id, int repeats) {
  host::MusicSegment* segment = playable_segment(music_id);
  if (!segment) return;
  host::set_segment_repeats(segment, static_cast<std::uint32_t>(repeats));
  host::play_segment_now(g_performance, segment);
}

void stop_music(int music_id) {
  if (host::MusicSegment* segment = playable_segment(music_id)) host::stop_segment(g_performance, segment);
}

void release_music() {
  if (!g_performance) return;
  // Playback stops before the segments are freed, and the performance that played them goes last.
  host::stop_all_music(g_performance);
  for (host::MusicSegment*& segment : g_music_segments) {
    host::release_music_segment(segment);
    segment = nullptr;
  }
  host::release_music_performance(g_performance);
  g_performance = nullptr;
}
