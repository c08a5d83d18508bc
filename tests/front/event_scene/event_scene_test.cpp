// Starting an event over the world, stepping and drawing it, and ending it: where the map, the
// shadow copy, the model and the camera stand, what sounds, what the picture shows, and the
// starts that find a file missing or an event already running.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "front/event_scene.h"
#include "tests/front/event_scene/event_world.h"

namespace {

namespace fs = std::filesystem;

// The position is asked for relative to the scene frame, so frames with different parents can be
// compared in one space. A failed query is recorded as a test failure and the vector still comes
// back.
host::Vector at(const host::Frame* frame) {
  host::Vector v;
  EXPECT_TRUE(frame->get_position(g_scene_frame, v));
  return v;
}

// Walks up the parent chain starting with the frame itself, so a frame counts as below itself and
// a null frame is below nothing.
bool below(const host::Frame* frame, const host::Frame* ancestor) {
  for (const host::Frame* f = frame; f; f = f->get_parent())
    if (f == ancestor) return true;
  return false;
}

using Calls = std::vector<std::pair<host::AudioCall, std::string>>;

// The game's own calls (not the mixer's starts and ends).
Calls game_calls(const std::vector<host::AudioCallRecord>& records) {
  Calls out;
  for (const auto& r : records)
    if (r.call != host::AudioCall::MUSIC_STARTED && r.call != host::AudioCall::MUSIC_ENDED) out.emplace_back(r.call, r.name);
  return out;
}

class EventScene : public EventWorld {};

TEST_F(EventScene, EachEventStartsOverTheSunkenMapWithItsShadowCameraAndSounds) {
  using host::AudioCall;
  // What event 7 should ask for: a stop for music slots 0 to 14 in that order, then the wind.
  // Whole call lists are compared, so a changed order or an extra call fails too.
  Calls stopped_music;
  for (int slot = 0; slot < 15; ++slot) stopped_music.emplace_back(AudioCall::MUSIC_STOPPED, g_music_files[slot]);
  stopped_music.emplace_back(AudioCall::SOUND_PLAYED, "wave/wind.wav");
  const struct {
    // Height of the flattened copy in scene space. With the map at -100, -99.995 lies 0.005 above
    // the map's origin, -97.995 lies 2.005 above it and -83.995 lies 16.005 above it.
    float shadow_y;
    const char* camera;
    Calls calls;
  } events[EVENT_COUNT] = {
      {-99.995f, "Frame26_camera",
       {{AudioCall::SOUND_PLAYED, "wave/wind.wav"}, {AudioCall::MUSIC_PLAYED_NOW, "midi/event1.mid"}}},
      {-99.995f, "Frame30_camera", {{AudioCall::MUSIC_PLAYED_NOW, "midi/event2.mid"}}},
      {-99.995f, "Frame15_camera", {{AudioCall::MUSIC_PLAYED_NOW, "midi/event2_1.mid"}}},
      {-97.995f, "Frame14_camera", {{AudioCall::MUSIC_PLAYED_NOW, "midi/shout.mid"}}},
      {-83.995f, "Frame15_camera", {{AudioCall::MUSIC_PLAYED_NOW, "midi/event4.mid"}}},
      {-83.995f, "Frame29_camera", {{AudioCall::MUSIC_PLAYED_NOW, "midi/event4_1.mid"}}},
      {-99.995f, "Frame14_camera", {{AudioCall::MUSIC_PLAYED_NOW, "midi/event1.mid"}}},
      {-99.995f, "Frame13_camera", stopped_music},
      {-99.995f, "Frame26_camera", {{AudioCall::MUSIC_PLAYED_NOW, "midi/event_last.mid"}}},
      {-99.995f, "Frame16_camera", {{AudioCall::MUSIC_PLAYED_NOW, "midi/event_5.mid"}}},
  };
  start_world();
  // One world serves all ten events. A start is refused while another event runs, so each round
  // also depends on the end_event of the round before.
  for (std::int32_t n = 0; n < EVENT_COUNT; ++n) {
    SCOPED_TRACE(n);
    // The start has to hide the quads. Without showing them again here, later rounds would pass on
    // what the first one hid.
    for (HudQuad& quad : g_hud_quads) quad.visible = 1;
    // Marked right before the start, so the calls of start_world and of earlier events stay out of
    // the comparison.
    const std::size_t before = calls_so_far();
    ASSERT_TRUE(start_event(n));
    EXPECT_EQ(g_scene, SCENE_EVENT);
    EXPECT_EQ(g_event_id, n);
    EXPECT_TRUE(std::none_of(std::begin(g_hud_quads), std::end(g_hud_quads), [](const HudQuad& q) { return q.visible; }));
    EXPECT_EQ(at(g_map_frame).y, -100.0f);
    // The copy is flattened onto its plane; the model stands at -100, facing +z.
    const host::Matrix& flat = g_event_shadow_frame->get_transform();
    EXPECT_EQ(flat.m[1][0], 0.0f);
    EXPECT_EQ(flat.m[1][1], 0.0f);
    EXPECT_EQ(flat.m[1][2], 0.0f);
    EXPECT_EQ(at(g_event_shadow_frame).y, events[n].shadow_y);
    EXPECT_EQ(g_event_shadow_frame->get_parent(), g_stage_frame);
    const host::Vector model = at(g_event_frame);
    EXPECT_EQ(model.x, 0.0f);
    EXPECT_EQ(model.y, -100.0f);
    EXPECT_EQ(model.z, 0.0f);
    EXPECT_EQ(g_event_frame->get_parent(), g_stage_frame);
    ASSERT_NE(g_camera_target_frame, nullptr);
    EXPECT_EQ(g_camera_target_frame->name(), events[n].camera);
    EXPECT_TRUE(below(g_camera_target_frame, g_event_frame));
    EXPECT_EQ(game_calls(calls_since(before)), events[n].calls);
    end_event();
    // Compared inside the loop so that an object left behind is reported under the event that left
    // it.
    EXPECT_EQ(host::live_object_count(), idle_objects_);
  }
  EXPECT_TRUE(boxes_.boxes.empty());
}

// The copy is loaded first and the registry finds the earliest object of a name: it is renamed
// before the model loads, or a copy holding the camera's name would become the target.
TEST_F(EventScene, TheCameraTargetIsTheModelsFrameEvenWhenTheCopyCarriesItsName) {
  // The copy becomes the current folder, so it has to be made and changed before start_world loads
  // from it.
  const fs::path set = copy_of_the_set();
  // The model file is written over the shadow copy's file, so both loaded trees hold a frame
  // called Frame26_camera. The name alone then proves nothing, and the ancestor checks below
  // decide which tree the target came from.
  fs::copy_file(set / "obj/event/event_1", set / "obj/event/event_s_1", fs::copy_options::overwrite_existing);
  start_world();
  ASSERT_TRUE(start_event(EVENT_OPENING));
  EXPECT_EQ(g_camera_target_frame->name(), "Frame26_camera");
  EXPECT_TRUE(below(g_camera_target_frame, g_event_frame));
  EXPECT_FALSE(below(g_camera_target_frame, g_event_shadow_frame));
}

TEST_F(EventScene, ASecondStartWhileAnEventRunsChangesNothing) {
  start_world();
  ASSERT_TRUE(start_event(EVENT_KNIGHT_RESOLVE));
  host::Frame* model = g_event_frame;
  host::Frame* target = g_camera_target_frame;
  const int objects = host::live_object_count();
  const std::size_t calls = calls_so_far();
  // Tries the running event itself and then a different one. Both are refused before the event id
  // changes, unlike a start that fails on a missing file, which does take the new id.
  for (std::int32_t n : {EVENT_KNIGHT_RESOLVE, EVENT_DARK_ENVOY}) {
    EXPECT_FALSE(start_event(n));
    EXPECT_EQ(g_event_id, EVENT_KNIGHT_RESOLVE);
    EXPECT_EQ(g_event_frame, model);
    EXPECT_EQ(g_camera_target_frame, target);
    EXPECT_EQ(host::live_object_count(), objects);
    EXPECT_EQ(calls_so_far(), calls);
  }
}

// With a file of the event missing or without its camera frame, the event still plays its
// own script to its own ending, on what could be loaded, with the camera on its old target.
TEST_F(EventScene, AStartThatFailsStillPlaysItsOwnEventWithoutABox) {
  const struct {
    const char* what;
    const char* removed;
    const char* copied_from;  // onto the model file
    // Expected result of start_event. It is false when a file is missing, but true when the model
    // loads and just lacks its camera frame; in that case the camera keeps its old target.
    bool started;
  } cases[] = {
      {"no shadow copy", "obj/event/event_s_3", nullptr, false},
      {"no model", "obj/event/event_3", nullptr, false},
      {"a model without the camera frame", nullptr, "obj/event/event_s_3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path set = copy_of_the_set();
    if (c.removed) fs::remove(set / c.removed);
    if (c.copied_from) fs::copy_file(set / c.copied_from, set / "obj/event/event_3", fs::copy_options::overwrite_existing);
    start_world();
    // Set to a different event so that the id check after the start shows that even a failing
    // start stores its own number.
    g_event_id = EVENT_DARK_ENVOY;  // the event played before
    host::Frame* game_target = g_camera_target_frame;
    EXPECT_EQ(start_event(EVENT_HUNTER_RETREAT), c.started);
    EXPECT_EQ(g_event_id, EVENT_HUNTER_RETREAT);
    EXPECT_EQ(g_camera_target_frame, game_target);
    // play_to_the_end returns -1 when the step limit runs out, so a positive count means the
    // script handed over by itself.
    EXPECT_GT(play_to_the_end(EVENT_HUNTER_RETREAT), 0);
    EXPECT_EQ(g_scene, SCENE_GAME);
    EXPECT_EQ(g_room_states[46].story_flag, 1);  // the hunter's retreat's own ending
    render_event_frame();
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(g_event_frame, nullptr);
    EXPECT_EQ(host::live_object_count(), idle_objects_);
    // The framework runs SetUp and TearDown once per test, so each case renews the world by hand.
    // The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(EventScene, EndingPutsTheMapAndTheCameraBackForTheGame) {
  start_world();
  // Values that differ from zero, so a camera put back to the origin would show. Only x and z are
  // set here; the 30 expected below is the height the game's camera has anyway.
  g_camera.position[0] = 3;
  g_camera.position[2] = -4;
  // The restored target should stand two units above the hero: a hero at (1, 0, 2) gives a target
  // at (1, 2, 2).
  g_actors[0].frame->set_position(g_scene_frame, {1, 0, 2});
  ASSERT_TRUE(start_event(EVENT_OPENING));
  // Kept only to compare addresses after the end. The frame belongs to the event's model, so it
  // must not be dereferenced once end_event has run.
  host::Frame* event_camera = g_camera_target_frame;
  end_event();
  EXPECT_EQ(g_event_frame, nullptr);
  EXPECT_EQ(g_event_animation, nullptr);
  EXPECT_EQ(g_event_shadow_frame, nullptr);
  EXPECT_EQ(g_event_shadow_animation, nullptr);
  EXPECT_NE(g_camera_target_frame, event_camera);
  EXPECT_EQ(g_camera_target_frame->get_parent(), g_scene_frame);
  const host::Vector target = at(g_camera_target_frame), camera = at(g_camera_frame), map = at(g_map_frame);
  EXPECT_EQ(std::make_tuple(target.x, target.y, target.z), std::make_tuple(1.0f, 2.0f, 2.0f));
  EXPECT_EQ(std::make_tuple(camera.x, camera.y, camera.z), std::make_tuple(3.0f, 30.0f, -4.0f));
  EXPECT_EQ(std::make_tuple(map.x, map.y, map.z), std::make_tuple(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(host::live_object_count(), idle_objects_);
}

// ---- The picture ---------------------------------------------------------------------------

// A white wall right in front of the camera, so that everything the bars leave shows bright.
const char WHITE_WALL[] =
    "xof 0303txt 0032\n"
    "Mesh {\n 4;\n -50.0;-50.0;0.0;, 50.0;-50.0;0.0;, 50.0;50.0;0.0;, -50.0;50.0;0.0;;\n"
    " 4;\n 3;0,1,2;, 3;0,2,3;, 3;2,1,0;, 3;3,2,0;;\n"
    " MeshMaterialList {\n  1;\n  4;\n  0, 0, 0, 0;;\n"
    "  Material {\n   1.0;1.0;1.0;1.0;;\n   0.0;\n   0.0;0.0;0.0;;\n   1.0;1.0;1.0;;\n  }\n }\n}\n";

class EventPicture : public EventWorld {
 protected:
  // The wall hangs from the camera frame, so its references are given up before the base class
  // takes the world down. Tests that put up no wall arrive here with both pointers null.
  void TearDown() override {
    host::release_and_clear(wall_);
    host::release_and_clear(wall_frame_);
    EventWorld::TearDown();
  }
  void put_up_the_wall() {
    wall_ = host::create_mesh_builder();
    // The size leaves out the string's terminating zero, which is not part of the mesh text.
    ASSERT_TRUE(wall_->load_memory(WHITE_WALL, sizeof WHITE_WALL - 1));
    wall_frame_ = host::create_frame(g_camera_frame);
    // Two units ahead in the camera's own space, so the wall stays in front of the lens when an
    // event moves the camera.
    wall_frame_->set_position(g_camera_frame, {0, 0, 2});
    wall_frame_->add_visual(wall_);
    idle_objects_ = host::live_object_count();
  }
  // Event 0 past its fade-in: its first cut shows no line.
  void open_the_opening() {
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(start_event(EVENT_OPENING));
    while (g_event_cuts[EVENT_OPENING] == 0) step_event(EVENT_OPENING);
  }
  // Copies one line of the last presented picture. Pixels are stored row after row, so at a width
  // of 320 row 20 covers pixels 6400 to 6719.
  std::vector<std::uint16_t> row(int y) const {
    const auto& f = capture_.last_frame();
    return {f.begin() + y * capture_.width(), f.begin() + (y + 1) * capture_.width()};
  }
  host::MeshBuilder* wall_ = nullptr;
  host::Frame* wall_frame_ = nullptr;
};

TEST_F(EventPicture, BlackBarsFrameTheEventAtEverySize) {
  const struct {
    // Each bar is a twelfth of the height: 480 / 12 gives 40 rows at the top, and the lower bar
    // starts at 480 - 40 = 440. Row 40 is the first bright one and row 439 the last.
    int w, h, top_rows, bottom_from;
  } sizes[] = {{320, 240, 20, 220}, {640, 480, 40, 440}, {800, 600, 50, 550}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.w);
    start_world(s.w, s.h);
    put_up_the_wall();
    open_the_opening();
    // Counted so that the rows read below surely come from this drawing and not from an earlier
    // picture.
    const int presented = capture_.frames();
    render_event_frame();
    ASSERT_EQ(capture_.frames(), presented + 1);
    const std::vector<std::uint16_t> black(s.w, 0);
    for (int y = 0; y < s.h; ++y) {
      const bool bar = y < s.top_rows || y >= s.bottom_from;
      const auto r = row(y);
      if (bar) {
        EXPECT_EQ(r, black) << "row " << y;
      }
      else EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](std::uint16_t p) { return p == 0xFFFF; })) << "row " << y;
    }
    TearDown();
    SetUp();
  }
}

TEST_F(EventPicture, ThePlaceCaptionShowsWhiteOverTheBlackFade) {
  start_world(640, 480);
  ASSERT_TRUE(start_event(EVENT_OPENING));
  // One step is needed before drawing: it makes the event visible and sets the caption's line,
  // while the fade is still at its black end.
  step_event(EVENT_OPENING);
  EXPECT_EQ(g_event_line, 82);
  render_event_frame();
  const auto white = [this] {
    const auto& f = capture_.last_frame();
    return std::count(f.begin(), f.end(), 0xFFFF);
  };
  // A loose bound, out of 307200 pixels, that shows there is text without fixing the shapes of its
  // letters.
  EXPECT_GT(white(), 100);
  g_event_line = 0;  // the same picture without the caption has no white at all
  render_event_frame();
  EXPECT_EQ(white(), 0);
}

TEST_F(EventPicture, NothingIsDrawnWhileTheEventIsHiddenOrAnotherSceneRuns) {
  start_world();
  ASSERT_TRUE(start_event(EVENT_OPENING));
  const int presented = capture_.frames();
  render_event_frame();  // the first step has not run: not visible yet
  // The two conditions are tried one at a time: first the event scene with the event hidden, then
  // a visible event with the game scene running. Neither drawing may present a picture.
  g_event_visible = 1;
  g_scene = SCENE_GAME;
  render_event_frame();
  EXPECT_EQ(capture_.frames(), presented);
}

// Records where the light maps hang while a picture is presented.
class LightMapWatch : public host::FrameCapture {
 public:
  // Notes the parents at the moment of presenting, before the picture is passed on, because
  // render_event_frame hangs the frames back before it returns. Pictures shown while either frame
  // is missing are not noted.
  void show(const host::SurfacePixels& frame) override {
    if (g_light_m_frame && g_light_a_frame) parents.emplace_back(g_light_m_frame->get_parent(), g_light_a_frame->get_parent());
    host::FrameCapture::show(frame);
  }
  std::vector<std::pair<host::Frame*, host::Frame*>> parents;
};

TEST_F(EventPicture, TheLightMapsAreDrawnFromTheirRenderParentsOnlyWithTheOptionOn) {
  for (std::int32_t option : {1, 0}) {
    SCOPED_TRACE(option);
    // The backend is given the address of this local, which lives until after the TearDown and
    // SetUp at the foot of the round.
    LightMapWatch watch;
    host::set_present_backend(&watch);
    // The map is loaded with the option on in both rounds and the round's own value is set
    // afterwards, so only the stepping and drawing differ.
    start_world(320, 240, 1);
    g_light_map = option;
    open_the_opening();
    host::Frame* m_parent = g_light_m_frame->get_parent();
    host::Frame* a_parent = g_light_a_frame->get_parent();
    // Drops whatever was presented during the set-up, leaving exactly the one picture drawn next.
    watch.parents.clear();
    render_event_frame();
    host::Frame* shadow = g_effect_slots[EFFECT_SHADOW].elements[0].frame;
    ASSERT_EQ(watch.parents.size(), 1u);
    if (option == 1) {
      EXPECT_EQ(watch.parents[0], std::make_pair(shadow, g_scene_frame));
      // Between pictures they move with the map.
      EXPECT_EQ(g_light_m_frame->get_parent(), g_map_frame);
      EXPECT_EQ(g_light_a_frame->get_parent(), g_map_frame);
    } else {
      // With the option off the frames must hang during the picture, and after it, exactly where
      // they hung before.
      EXPECT_EQ(watch.parents[0], std::make_pair(m_parent, a_parent));
      EXPECT_EQ(g_light_m_frame->get_parent(), m_parent);
      EXPECT_EQ(g_light_a_frame->get_parent(), a_parent);
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
