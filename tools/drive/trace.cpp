/*
 * Keeps the game's sound in step with a fake clock and turns changes in the game's state into
 * printed lines. Each reading or move of the clock first renders the audio due by then, so a
 * recorded call's frame number converts back to a clock time. Polling compares the recorder and
 * the game's globals with what was last seen and prints the differences.
 */
#include "tools/drive/trace.h"

#include <algorithm>

#include "front/event_scene.h"
#include "game/rooms.h"
#include "platform/scenes.h"

namespace {
const char* const SCENE_NAMES[SCENE_COUNT] = {"TITLE", "GAME", "EVENT", "GAME_OVER", "ENDING", "RESULTS"};
}  // namespace

std::uint32_t MixingClock::now_ms() {
  const std::uint32_t now = clock_.now_ms();
  mix_to(now);
  return now;
}

void MixingClock::sleep_ms(std::uint32_t ms) {
  clock_.sleep_ms(ms);
  mix_to(clock_.peek());
}

void MixingClock::advance(std::uint32_t ms) {
  clock_.advance(ms);
  mix_to(clock_.peek());
}

// At 48000 frames a second, with the stream opened at 200 ms, frame 4800 gives 200 + 100 = 300 ms.
std::uint64_t MixingClock::ms_of_frame(std::uint64_t frame) const {
  return opened_ms_ + frame * 1000 / static_cast<std::uint64_t>(rate_);
}

// While the stream is closed, each call moves the origin up to the present, so counting starts
// from the last time it was seen closed.
void MixingClock::mix_to(std::uint32_t now) {
  if (!audio_.stream_open()) {  // the frames count from the stream's opening
    opened_ms_ = now;
    mixed_ = 0;
    return;
  }
  // Counted from the opening rather than per step, so rounding never builds up: at 44100, ten
  // steps of 1 ms give 441 frames, not 440.
  const std::uint64_t due = (now - opened_ms_) * static_cast<std::uint64_t>(rate_) / 1000;
  if (due > mixed_) audio_.render(static_cast<std::size_t>(due - mixed_));
  mixed_ = std::max(mixed_, due);
}

void Trace::poll() {
  if (sounds_) print_sounds();
  if (scenes_) print_scenes();
  std::fflush(out_);
}

void Trace::print_sounds() {
  for (const host::AudioCallRecord& c : recorder_.calls_from(calls_seen_)) {
    ++calls_seen_;
    const auto ms = static_cast<unsigned long long>(clock_.ms_of_frame(c.frame));
    switch (c.call) {
      case host::AudioCall::SOUND_PLAYED: std::fprintf(out_, "SOUND\t%llu\t%s\n", ms, c.name.c_str()); break;
      case host::AudioCall::MUSIC_STARTED:  // what sounded before stops there
        stop_music(ms);
        sounding_ = c.object;
        sounding_name_ = c.name;
        std::fprintf(out_, "MUSIC\t%llu\t%s\tstart\n", ms, c.name.c_str());
        break;
      case host::AudioCall::MUSIC_STOPPED:  // one segment, or all music when there is no object
      case host::AudioCall::MUSIC_ENDED:
        if (!c.object || c.object == sounding_) stop_music(ms);
        break;
      default: break;  // asked for, not yet sounding
    }
  }
}

// Prints nothing when no music sounds, so repeated stops give one line.
void Trace::stop_music(unsigned long long ms) {
  if (sounding_) std::fprintf(out_, "MUSIC\t%llu\t%s\tstop\n", ms, sounding_name_.c_str());
  sounding_ = nullptr;
}

void Trace::print_scenes() {
  const unsigned now = clock_.peek();
  if (g_scene != scene_) {
    scene_ = g_scene;
    std::fprintf(out_, "SCENE\t%u\t%s\n", now, scene_ >= 0 && scene_ < SCENE_COUNT ? SCENE_NAMES[scene_] : "?");
  }
  if (g_room_entry_count != room_entries_) {  // raised by every room entry
    room_entries_ = g_room_entry_count;
    const bool in_grid = g_room_cell >= 0 && g_room_cell < ROOM_GRID_CELLS;
    std::fprintf(out_, "ROOM\t%u\t%d\n", now, in_grid ? g_room_grid[g_room_cell] : -1);
  }
  // A start is the scene becoming the event scene, or a chained event taking over in it.
  const bool in_event = g_scene == SCENE_EVENT;
  // Both fields below are updated on every poll, so leaving the scene and coming back with the
  // same id prints again.
  if (in_event && (!in_event_ || g_event_id != event_)) std::fprintf(out_, "EVENT\t%u\t%d\n", now, g_event_id);
  in_event_ = in_event;
  event_ = g_event_id;
}
