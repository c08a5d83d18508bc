// The scripts, step by step with a scripted input word: the steps at which cuts change and
// lines show, the skips, the endings with their hand-overs, and the 5, 6, 7 chain.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "front/event_scripts.h"
#include "platform/input.h"
#include "tests/front/event_scene/event_world.h"

namespace {

// A change of the cut or the line, as it stands after `step`.
struct Change {
  int step, cut, line;
  bool operator==(const Change&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Change& c) {
  return out << "{" << c.step << ", " << c.cut << ", " << c.line << "}";
}

class EventScripts : public EventWorld {
 protected:
  // Plays event n from its start to its hand-over, with `input` held from step `input_from` on:
  // each change of cut or line, and the step of the hand-over as the last entry (cut -1).
  std::vector<Change> play(std::int32_t n, std::int32_t input = 0, int input_from = 1) {
    EXPECT_TRUE(start_event(n));
    std::vector<Change> log;
    int cut = -1, line = -1;
    for (int step = 1; step <= 20000; ++step) {
      g_actors[0].input = step >= input_from ? input : 0;
      step_event(n);
      if (g_scene != SCENE_EVENT || g_event_id != n) {
        log.push_back({step, -1, -1});
        return log;
      }
      if (g_event_cuts[n] != cut || g_event_line != line) log.push_back({step, cut = g_event_cuts[n], line = g_event_line});
    }
    ADD_FAILURE() << "event " << n << " did not end";
    return log;
  }
  // Steps event n (started) until its cut is `cut`; the steps taken.
  int step_to_cut(std::int32_t n, std::int32_t cut) {
    int steps = 0;
    while (g_event_cuts[n] != cut && steps < 20000) {
      step_event(n);
      ++steps;
    }
    return steps;
  }
};

// A fade of step 4 takes 65 steps either way: 64 to reach the end level, one to report it.
TEST_F(EventScripts, CountedCutsChangeAndShowTheirLinesAtTheirSteps) {
  start_world();
  EXPECT_EQ(play(EVENT_HUNTER_RETREAT), (std::vector<Change>{
                                            {1, 0, 0},
                                            {65, 1, 0},
                                            {86, 1, 46},   // 20 < c < 140
                                            {205, 1, 0},
                                            {246, 2, 0},   // c > 180
                                            {267, 2, 47},
                                            {386, 2, 0},
                                            {427, 3, 0},
                                            {448, 3, 48},  // 20 < c < 160
                                            {587, 3, 0},
                                            {628, 4, 0},   // c > 200
                                            {693, -1, -1},
                                        }));
}

TEST_F(EventScripts, TimeEndedCutsEndWhenTheFloatTimePassesTheirMark) {
  start_world();
  // Event 3's cut 2 starts at 8 (cut 1 runs up to it) and grows by the base step and 0.02,
  // each sum rounded to a float, until it is above 11.
  float t = 8;
  int steps = 0;
  while (!(t > 11)) {
    t += 0.07;
    t += 0.02;
    ++steps;
  }
  const std::size_t before = calls_so_far();
  const std::vector<Change> log = play(EVENT_MINOTAUR);
  EXPECT_EQ(log, (std::vector<Change>{{1, 0, 0}, {65, 1, 0}, {216, 2, 0}, {216 + steps, 3, 0}, {216 + steps + 65, -1, -1}}));
  // The roar, in the step in which cut 1 counts its 20th frame.
  std::vector<std::string> sounds;
  for (const auto& c : calls_since(before))
    if (c.call == host::AudioCall::SOUND_PLAYED) sounds.push_back(c.name);
  EXPECT_EQ(sounds, std::vector<std::string>{"wave/mino.wav"});
}

TEST_F(EventScripts, TheOpeningsLongLinesAndItsFirstTimeEndedCuts) {
  start_world();
  ASSERT_TRUE(start_event(EVENT_OPENING));
  // Cut 1 shows line 1 while 27 < T < 30 and ends once T passes 34.
  step_to_cut(EVENT_OPENING, 1);
  int line_1 = 0;
  while (g_event_cuts[EVENT_OPENING] == 1) {
    const float t = g_event_time;
    step_event(EVENT_OPENING);
    if (g_event_cuts[EVENT_OPENING] == 1) {
      EXPECT_EQ(g_event_line == 1, 27 < g_event_time && g_event_time < 30) << t;
      line_1 += g_event_line == 1;
    }
  }
  EXPECT_GT(line_1, 0);
  EXPECT_GT(g_event_time, 34.0f);
  // Cut 10 shows line 9 in all of its 151 steps: its bound of 170 lies past its end.
  step_to_cut(EVENT_OPENING, 10);
  int steps = 0, shown = 0;
  while (g_event_cuts[EVENT_OPENING] == 10) {
    step_event(EVENT_OPENING);
    ++steps;
    shown += g_event_line == 9;
  }
  EXPECT_EQ(steps, 151);
  EXPECT_EQ(shown, 151);
  // Cut 25 holds T at 57 for its first 60 frames once above it, and never lets it past 61.
  step_to_cut(EVENT_OPENING, 25);
  for (int c = 0; g_event_cuts[EVENT_OPENING] == 25; ++c) {
    step_event(EVENT_OPENING);
    if (c < 60) {
      EXPECT_LE(g_event_time, 57.0f) << c;
    }
    EXPECT_LE(g_event_time, 61.0f) << c;
  }
  // Cut 27 shows line 26 until T reaches 64; that step shows none and ends the cut.
  step_to_cut(EVENT_OPENING, 27);
  while (g_event_cuts[EVENT_OPENING] == 27) {
    step_event(EVENT_OPENING);
    EXPECT_EQ(g_event_line, g_event_time < 64 ? 26 : 0) << g_event_time;
  }
  EXPECT_GE(g_event_time, 64.0f);
}

TEST_F(EventScripts, TheKnightsLastCutQuickensWithEveryFrameUpTo29) {
  start_world();
  ASSERT_TRUE(start_event(EVENT_KNIGHT_MEETING));
  step_to_cut(EVENT_KNIGHT_MEETING, 28);
  float before = g_event_time, growth = 0;
  while (g_event_time < 29) {
    step_event(EVENT_KNIGHT_MEETING);
    const float now_growth = g_event_time - before;
    if (g_event_time < 29) {
      EXPECT_GT(now_growth, growth) << g_event_time;
    }
    growth = now_growth;
    before = g_event_time;
  }
  EXPECT_EQ(g_event_time, 29.0f);
  EXPECT_EQ(g_event_cuts[EVENT_KNIGHT_MEETING], 28);
}

// X or Z skips events 0 (once faded in), 1, 4 and 9 to their last cut in the same step; a
// skip during a fade-in fades out from the level reached; the other events play on.
TEST_F(EventScripts, XOrZSkipsTheEventsThatAllowIt) {
  const struct {
    std::int32_t event, input;
    int from_step;
    int last_cut_at, ends_at;
  } cases[] = {
      {EVENT_OPENING, INPUT_X, 1, 66, 130},      // the caption stays through the fade-in
      {EVENT_OPENING, INPUT_Z, 300, 300, 364},
      {EVENT_HUNTER_MEETING, INPUT_X, 10, 10, 19},  // the fade had reached 36 of 255
      {EVENT_KNIGHT_MEETING, INPUT_Z, 10, 10, 19},
      {EVENT_KNIGHT_MEETING, INPUT_X, 2000, 2000, 2064},
      {EVENT_DARK_ENVOY, INPUT_X, 400, 400, 400},  // no fade-out
      {EVENT_HUNTER_RETREAT, INPUT_X | INPUT_Z, 1, -1, 693},
      {EVENT_MINOTAUR, INPUT_X, 100, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << " from step " << c.from_step);
    std::vector<Change> unskipped;
    if (c.last_cut_at < 0) {
      start_world();
      unskipped = play(c.event);
      TearDown();
      SetUp();
    }
    start_world();
    const std::vector<Change> log = play(c.event, c.input, c.from_step);
    if (c.last_cut_at < 0) {
      EXPECT_EQ(log, unskipped);
    } else {
      ASSERT_GE(log.size(), 2u);
      if (c.event != EVENT_DARK_ENVOY) {  // which ends in the step of the skip
        EXPECT_EQ(log[log.size() - 2].step, c.last_cut_at);
        EXPECT_EQ(log[log.size() - 2].cut, c.event == EVENT_HUNTER_MEETING ? 20 : 29);
      }
      EXPECT_EQ(log.back().step, c.ends_at);
    }
    if (c.event == EVENT_OPENING && c.from_step == 1)
      for (const Change& change : log)
        if (change.cut == 0) {
          EXPECT_EQ(change.line, 82) << change;
        }
    TearDown();
    SetUp();
  }
}

TEST_F(EventScripts, AnEventSkippedInTheMiddleOfACutPlaysFromItsStartNextTime) {
  start_world();
  const std::vector<Change> first = play(EVENT_HUNTER_MEETING);
  play(EVENT_HUNTER_MEETING, INPUT_X, 700);
  EXPECT_EQ(g_event_cuts[EVENT_HUNTER_MEETING], 0);
  EXPECT_EQ(g_event_cut_frames[EVENT_HUNTER_MEETING], 0);
  EXPECT_EQ(g_event_time, 0.0f);
  EXPECT_EQ(play(EVENT_HUNTER_MEETING), first);
}

// ---- Endings -------------------------------------------------------------------------------

TEST_F(EventScripts, EachEndingHandsTheWorldOnAndSetsItsStoryFlagFirst) {
  const struct {
    std::int32_t event;
    std::int32_t scene, game_state, cell;  // cell -1: not set
    int story_room;
    const char* music;  // the last asked for at the next measure; nullptr: none
    std::int32_t next_event;  // -1: none
  } endings[] = {
      {EVENT_OPENING, SCENE_GAME, GAME_FADE_IN, 68, 0, "midi/town.mid", -1},
      {EVENT_HUNTER_MEETING, SCENE_GAME, GAME_FADE_IN, 35, 46, "midi/boss.mid", -1},
      {EVENT_HUNTER_RETREAT, SCENE_GAME, GAME_FADE_IN, -1, 46, "midi/garden.mid", -1},
      {EVENT_MINOTAUR, SCENE_GAME, GAME_FADE_IN, 15, 44, "midi/mino.mid", -1},
      {EVENT_KNIGHT_MEETING, SCENE_GAME, GAME_FADE_IN, 1, 43, "midi/last.mid", -1},  // the room's own
      {EVENT_KNIGHT_RESOLVE, SCENE_EVENT, -1, -1, 44, nullptr, EVENT_HERO_FALLS},
      {EVENT_HERO_FALLS, SCENE_EVENT, -1, -1, 44, nullptr, EVENT_FALLEN_HERO},
      {EVENT_FALLEN_HERO, SCENE_ENDING, -1, -1, 44, nullptr, -1},
      {EVENT_EPILOGUE, SCENE_RESULTS, -1, -1, 44, nullptr, -1},
      {EVENT_DARK_ENVOY, SCENE_GAME, GAME_FADE_IN, -1, 12, "midi/town.mid", -1},
  };
  host::FakeClock clock(5000);
  host::set_clock(&clock);
  for (const auto& e : endings) {
    SCOPED_TRACE(e.event);
    start_world();
    g_camera.position[0] = 2;
    g_camera.position[2] = 7;
    g_actors[0].frame->set_position(g_scene_frame, {4, 0, 4});
    g_actors[0].position = g_actors[0].previous_position = {4, 0, 4};
    ASSERT_TRUE(start_event(e.event));
    for (int i = 0; i < 100; ++i) step_event(e.event);  // under way
    clock.advance(1000);
    const std::size_t before = calls_so_far();
    const std::int32_t entries = g_room_entry_count;
    // Straight to its last cut, as a skip would.
    const std::int32_t last_cuts[EVENT_COUNT] = {29, 20, 4, 3, 29, 6, 3, 2, 6, 24};
    g_event_cuts[e.event] = last_cuts[e.event];
    ASSERT_GT(play_to_the_end(e.event), 0);
    EXPECT_EQ(g_scene, e.scene);
    if (e.game_state >= 0) {
      EXPECT_EQ(g_game_state, e.game_state);
    }
    if (e.cell >= 0) {
      EXPECT_EQ(std::make_tuple(g_room_cell, g_prev_room_cell), std::make_tuple(e.cell, e.cell));
      EXPECT_EQ(g_room_entry_count, entries + 1);  // and its story event does not start again
    } else {
      EXPECT_EQ(g_room_entry_count, entries);
    }
    for (int room = 1; room <= ROOM_COUNT; ++room) EXPECT_EQ(g_room_states[room].story_flag, room == e.story_room) << room;
    std::vector<std::string> music;
    for (const auto& c : calls_since(before))
      if (c.call == host::AudioCall::MUSIC_QUEUED) music.push_back(c.name);
    if (e.music) {
      ASSERT_FALSE(music.empty());
      EXPECT_EQ(music.back(), e.music);
    } else {
      EXPECT_TRUE(music.empty());
    }
    EXPECT_EQ(g_event_time, 0.0f);
    EXPECT_EQ(g_event_cuts[e.event], 0);
    EXPECT_EQ(g_event_cut_frames[e.event], 0);
    EXPECT_EQ(g_tick_clock, static_cast<double>(clock.peek()));
    if (e.next_event >= 0) {
      EXPECT_EQ(g_event_id, e.next_event);
      EXPECT_EQ(g_event_visible, 0);
      EXPECT_NE(g_event_frame, nullptr);
    } else {
      EXPECT_EQ(g_event_frame, nullptr);
      EXPECT_EQ(g_event_shadow_frame, nullptr);
    }
    if (e.next_event < 0 && e.cell < 0) {  // a room entry sets its own map and camera
      host::Vector map, target;
      g_map_frame->get_position(g_scene_frame, map);
      g_camera_target_frame->get_position(g_scene_frame, target);
      EXPECT_EQ(std::make_tuple(map.x, map.y, map.z), std::make_tuple(0.0f, 0.0f, 0.0f));
      // Above the hero where the event found it; a hero moved by the ending is followed later.
      EXPECT_EQ(std::make_tuple(target.x, target.y, target.z), std::make_tuple(4.0f, 2.0f, 4.0f));
      EXPECT_EQ(host::live_object_count(), idle_objects_);
    }
    if (e.event == EVENT_HUNTER_RETREAT || e.event == EVENT_DARK_ENVOY) {
      const float z = e.event == EVENT_DARK_ENVOY ? -5.5f : 0.0f;
      host::Vector body;
      g_actors[0].frame->get_position(g_scene_frame, body);
      EXPECT_EQ(std::make_tuple(body.x, body.y, body.z), std::make_tuple(0.0f, 0.0f, z));
      EXPECT_EQ(g_actors[0].position.z, z);
      EXPECT_EQ(g_actors[0].previous_position.z, z);
    }
    TearDown();
    SetUp();
  }
  host::set_clock(nullptr);
}

// Rooms 46, 44 and 43 play their events on the first entry, and only once a game.
TEST_F(EventScripts, FirstEntriesIntoTheStoryRoomsPlayTheirEventsOnce) {
  const struct {
    std::int32_t cell, room, event;
  } rooms[] = {{35, 46, EVENT_HUNTER_MEETING}, {15, 44, EVENT_MINOTAUR}, {1, 43, EVENT_KNIGHT_MEETING}};
  for (const auto& r : rooms) {
    SCOPED_TRACE(r.room);
    start_world();
    g_scene = SCENE_GAME;
    g_room_cell = g_prev_room_cell = r.cell;
    enter_room();
    EXPECT_EQ(g_scene, SCENE_EVENT);
    EXPECT_EQ(g_event_id, r.event);
    ASSERT_GT(play_to_the_end(r.event, INPUT_X), 0);  // the minotaur's cannot be skipped: it plays out
    EXPECT_EQ(g_scene, SCENE_GAME);
    EXPECT_EQ(g_room_states[r.room].story_flag, 1);
    enter_room();
    EXPECT_EQ(g_scene, SCENE_GAME);
    EXPECT_EQ(g_event_frame, nullptr);
    TearDown();
    SetUp();
  }
}

// The two events that hand back to the game in the same room finish the transient effects: the
// blob shadows and the damage numbers are left as they are, the auras and trails go idle.
TEST_F(EventScripts, TheSameRoomEndingsFinishTheTransientEffects) {
  for (std::int32_t event : {EVENT_HUNTER_RETREAT, EVENT_DARK_ENVOY}) {
    SCOPED_TRACE(event);
    start_world();
    ASSERT_TRUE(start_event(event));
    for (int id : {EFFECT_CHARGE_AURA, EFFECT_SWORD_TRAIL, EFFECT_SWORD_TRAIL + 1}) g_effect_slots[id].state = EFFECT_STATE_RUNNING;
    for (int id = 94; id < EFFECT_SLOT_COUNT; ++id) g_effect_slots[id].state = EFFECT_STATE_RUNNING;  // ids no effect uses
    std::vector<std::int32_t> kept;
    for (int id = 0; id < EFFECT_SLOT_COUNT; ++id) kept.push_back(g_effect_slots[id].state);
    g_event_cuts[event] = event == EVENT_DARK_ENVOY ? 24 : 4;
    ASSERT_GT(play_to_the_end(event), 0);
    for (int id = 0; id < EFFECT_SLOT_COUNT; ++id) {
      SCOPED_TRACE(id);
      if (id < EFFECT_HIT_SPARK || (id >= EFFECT_DAMAGE_NUMBER && id < EFFECT_SWORD_TRAIL)) {
        EXPECT_EQ(g_effect_slots[id].state, kept[id]);
      }
      else if (id < 94) EXPECT_NE(g_effect_slots[id].state, EFFECT_STATE_RUNNING);
      else EXPECT_EQ(g_effect_slots[id].state, EFFECT_STATE_DONE);  // finished, with nothing to release
    }
    for (int id = 94; id < EFFECT_SLOT_COUNT; ++id) g_effect_slots[id].state = 0;
    TearDown();
    SetUp();
  }
}

// Events 5, 6 and 7 follow each other: one model and one copy at a time, nothing drawn between
// two of them, and the garden's map under event 7.
TEST_F(EventScripts, TheKnightsChainHoldsOneEventAtATimeAndDrawsNothingBetween) {
  start_world();
  const std::size_t stage_children = g_stage_frame->children().size();
  ASSERT_TRUE(start_event(EVENT_KNIGHT_RESOLVE));
  std::vector<std::int32_t> events{EVENT_KNIGHT_RESOLVE};
  for (int step = 0; step < 20000 && g_scene == SCENE_EVENT; ++step) {
    const std::int32_t playing = g_event_id;
    step_event(playing);
    EXPECT_LE(g_stage_frame->children().size(), stage_children + 2);
    if (g_scene == SCENE_EVENT && g_event_id != playing) {
      events.push_back(g_event_id);
      const int presented = capture_.frames();
      render_event_frame();
      EXPECT_EQ(capture_.frames(), presented) << "nothing between events " << playing << " and " << g_event_id;
      if (g_event_id == EVENT_FALLEN_HERO) {
        EXPECT_NE(g_map_mesh, nullptr);
      }
    }
  }
  EXPECT_EQ(events, (std::vector<std::int32_t>{EVENT_KNIGHT_RESOLVE, EVENT_HERO_FALLS, EVENT_FALLEN_HERO}));
  EXPECT_EQ(g_scene, SCENE_ENDING);
  ASSERT_TRUE(load_map(0));  // the map the chain began over
  EXPECT_EQ(host::live_object_count(), idle_objects_);
}

}  // namespace
