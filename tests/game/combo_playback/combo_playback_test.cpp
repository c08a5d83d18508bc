// Combo recording and playback at the level of the hero's input word: scripted words tick by
// tick, the combo file after each write and the select sound of each start and finish.
#include "game/combo_playback.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "front/combo_files.h"
#include "game/actions.h"
#include "game/actor.h"
#include "game/effects.h"
#include "game/resources.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "tests/host/audio/fixtures.h"
#include "tests/platform/sound/audio_seams.h"

namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so a write that did not happen shows as a failed
// comparison and not as an exception.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string image_of(const ComboRecord& combo) { return std::string(reinterpret_cast<const char*>(&combo), sizeof combo); }

constexpr std::int32_t X = INPUT_X, Z = INPUT_Z, UP = INPUT_UP, LEFT = INPUT_LEFT, END = INPUT_COMBO_END;

// `count` ticks of the player's word `word`.
struct Held {
  int count;
  std::int32_t word;
};

// A game folder with "combo", the select sound loaded, slot 2 selected and named.
class ComboMachines : public testing::Test {
 protected:
  // The combo and wave files are opened by relative paths, so the test works inside a folder of
  // its own, named by the process id to keep parallel runs apart. The select sound must be loaded,
  // as a write is noticed by its being played.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("kq_combo_playback_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "combo");
    fs::create_directories(root_ / "wave");
    previous_ = fs::current_path();
    fs::current_path(root_);
    ASSERT_TRUE(init_sound(nullptr));
    std::ofstream("wave/select.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wave_.data()), static_cast<std::streamsize>(wave_.size()));
    ASSERT_EQ(load_wave("wave/select.wav", SOUND_SELECT), WaveLoad::LOADED);
    reset();
  }
  // The machines, the records and the combo folder as a new case of a table needs them.
  void reset() {
    fs::remove_all("combo");
    fs::create_directory("combo");
    ticks_ = 0;
    writes_.clear();
    // The recorder keeps the calls of earlier cases, so counting starts from the number already
    // there.
    sounds_seen_ = select_sounds();
    g_actors[0] = Actor{};
    for (ComboRecord& combo : g_combos) combo = ComboRecord{};
    std::memcpy(g_combos[2].name, "ABC", 4);
    // Slots count from 0 and files from 1, so slot 2 is written to combo/combo3.
    g_combo_slot = 2;
    g_combo_play_state = COMBO_PLAY_OFF;
    g_combo_record_state = COMBO_RECORD_OFF;
    g_combo_play_index = g_combo_record_tick = 0;
    for (EffectSlot& slot : g_effect_slots) slot.state = EFFECT_STATE_IDLE;
  }
  void TearDown() override {
    release_sound();
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  // The first two steps of a practice tick, after the poll has read `word`.
  void tick(std::int32_t word) {
    Actor& hero = g_actors[0];
    // Shifted from the oldest end so no word is overwritten before it has moved on. Entry 0 then
    // takes the word left by the last tick, after any masking or playback, not the raw one.
    for (int i = INPUT_HISTORY_LENGTH - 1; i > 0; --i) hero.input_history[i] = hero.input_history[i - 1];
    hero.input_history[0] = hero.input;
    hero.input = word;
    play_back_combo();
    record_combo();
    ++ticks_;
    const std::size_t sounds = select_sounds();
    // The file is read in the very tick its sound is heard, since the finish overwrites what the
    // start wrote.
    if (sounds > sounds_seen_) writes_[ticks_] = file_bytes("combo/combo3");
    sounds_seen_ = sounds;
  }
  void run(const std::vector<Held>& script) {
    for (const Held& r : script)
      for (int i = 0; i < r.count; ++i) tick(r.word);
  }
  std::size_t select_sounds() const {
    std::size_t n = 0;
    for (const host::AudioCallRecord& c : seams_.recorder.calls())
      n += c.call == host::AudioCall::SOUND_PLAYED && c.object == g_sound_buffers[SOUND_SELECT];
    return n;
  }
  // The hero's words of a whole playback requested now, until it stops (at most 700 ticks).
  std::vector<std::int32_t> play_out() {
    // The playback goes off in the same tick that plays its last word, so the list ends with that
    // word; 700 ticks are more than the 600 entries a record can play.
    g_combo_play_state = COMBO_PLAY_START;
    std::vector<std::int32_t> words;
    for (int i = 0; i < 700 && g_combo_play_state != COMBO_PLAY_OFF; ++i) {
      tick(0);
      words.push_back(g_actors[0].input);
    }
    return words;
  }
  // A record with entries set as given, every other one 0, and slot 2's name.
  static ComboRecord combo_with(const std::map<int, std::int32_t>& entries) {
    ComboRecord combo{};
    std::memcpy(combo.name, "ABC", 4);
    for (const auto& [i, word] : entries) combo.inputs[i] = word;
    return combo;
  }

  AudioSeams seams_;
  audio_fixtures::Bytes wave_ = audio_fixtures::wav(audio_fixtures::pcm_format(1, 22050, 8), audio_fixtures::Bytes(64, 0x90));
  fs::path root_, previous_;
  int ticks_ = 0;
  std::size_t sounds_seen_ = 0;
  std::map<int, std::string> writes_;  // tick of each write → the file then
};

TEST_F(ComboMachines, ARecordingIsClearedWrittenAtItsStartAndFinishAndPlaysBackTickForTick) {
  const ComboRecord cleared = combo_with({{0, END}, {1, END}});
  struct Case {
    const char* what;
    std::vector<Held> script;             // from the tick in which the recording is armed
    int start_tick;                      // 0: never started
    int finish_tick;
    std::map<int, std::int32_t> entries;  // the recorded combo
    std::vector<std::int32_t> playback;   // the hero's words when it is played back
  };
  std::vector<std::int32_t> long_play = {END};
  // Entry 0 and entries 1 to 599 make the full 600, so no END follows and the playback has to stop
  // at the end of the record by itself.
  std::map<int, std::int32_t> long_entries = {{0, END}, {1, X | UP}};
  for (int i = 2; i < 600; ++i) long_entries[i] = UP;
  long_play.push_back(X | UP);
  for (int i = 2; i < 600; ++i) long_play.push_back(UP);
  // Tick 1 is the armed one. In the second case X comes in tick 3 and becomes entry 1; the 121
  // silent ticks 4 to 124 then end the recording, and the END goes to entry 2, right after the
  // last word, so the silence is cut off. In the fourth case the X comes after 119 silent entries,
  // in tick 122, and the count starts anew: 122 + 121 = 243.
  std::vector<Case> cases = {
      {"a wait of 601 ticks without X or Z", {{602, 0}}, 0, 602, {{0, END}, {1, END}}, {END}},
      {"an X press and nothing after it",
       {{2, 0}, {1, X}, {121, 0}},
       3, 124, {{0, END}, {1, X}, {2, END}}, {END, X}},
      {"a Z held, then Left, then silence",
       {{5, 0}, {3, Z}, {5, LEFT}, {121, 0}},
       6, 134, {{0, END}, {1, Z}, {2, Z}, {3, Z}, {4, LEFT}, {5, LEFT}, {6, LEFT}, {7, LEFT}, {8, LEFT}, {9, END}},
       {END, Z, Z, Z, LEFT, LEFT, LEFT, LEFT, LEFT}},
      {"a silence of 119 entries does not end it",
       {{1, 0}, {1, Z}, {119, 0}, {1, X}, {121, 0}},
       2, 243, {{0, END}, {1, Z}, {121, X}, {122, END}}, {}},
      {"never silent: entry 599 is the last", {{1, 0}, {1, X | UP}, {598, UP}, {1, UP}}, 2, 601, long_entries, long_play},
      {"X held from before the wait starts nothing until pressed again",
       {{3, X}, {1, 0}, {1, X}, {121, 0}},
       5, 126, {{0, END}, {1, X}, {2, END}}, {END, X}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    g_combo_record_state = COMBO_RECORD_ARMED;
    run(c.script);
    EXPECT_EQ(g_combo_record_state, COMBO_RECORD_OFF);
    const ComboRecord recorded = combo_with(c.entries);
    EXPECT_EQ(image_of(g_combos[2]), image_of(recorded));
    // Comparing whole maps also catches a sound in a tick where none is due. The file of the start
    // must hold the cleared record, so nothing of an older combo stays in it; a wait that runs out
    // writes only at its end.
    std::map<int, std::string> writes;
    if (c.start_tick) writes[c.start_tick] = image_of(cleared);
    writes[c.finish_tick] = image_of(recorded);
    EXPECT_EQ(writes_, writes) << "one select sound and one write at the start and at the finish";
    if (!c.playback.empty()) {
      EXPECT_EQ(play_out(), c.playback);
    }
  }
}

TEST_F(ComboMachines, WhileRecordingOnlyTheSixLowBitsStayInTheWord) {
  g_combo_record_state = COMBO_RECORD_ARMED;
  // The mask applies from the armed tick on, before the recording has begun.
  tick(INPUT_S | INPUT_C | INPUT_A | INPUT_D | INPUT_V | LEFT);
  EXPECT_EQ(g_actors[0].input, LEFT);
  // X is a new press here, as the word before had only Left, so this tick starts the recording and
  // its masked word is entry 1.
  tick(X | INPUT_S | INPUT_C);
  EXPECT_EQ(g_actors[0].input, X);
  EXPECT_EQ(g_combos[2].inputs[1], X);
  g_combo_record_state = COMBO_RECORD_OFF;
  tick(X | INPUT_S | INPUT_C);
  EXPECT_EQ(g_actors[0].input, X | INPUT_S | INPUT_C) << "and nothing is masked when no recording runs";
}

TEST_F(ComboMachines, APlaybackStartsTheTechniqueFlashAndTheHerosBurstOnly) {
  g_combos[2] = combo_with({{0, END}, {1, X}, {2, Z}, {3, END}});
  g_combo_play_state = COMBO_PLAY_START;
  tick(0);
  for (int id = 0; id < EFFECT_SLOT_COUNT; ++id)
    EXPECT_EQ(g_effect_slots[id].state, id == EFFECT_CHARGE_AURA || id == EFFECT_BURST ? EFFECT_STATE_START : 0) << id;
  EXPECT_EQ(g_combo_play_state, COMBO_PLAY_RUNNING);
  EXPECT_EQ(g_combo_play_index, 1);
}

TEST_F(ComboMachines, XZOrAReactionEndsThePlaybackAfterTheTicksEntry) {
  struct Case {
    std::int32_t word, action;
    bool interrupts;
  } cases[] = {
      {X, ACTION_IDLE, true},          {Z, ACTION_IDLE, true},         {X | Z, ACTION_RUN, true},
      {UP | LEFT, ACTION_IDLE, false}, {INPUT_S, ACTION_WALK, false},  {0, ACTION_RUN, false},
      {0, ACTION_FLINCH, true},        {0, ACTION_KNOCKED_DOWN, true}, {0, ACTION_STUNNED, true},
      {0, ACTION_Z_COMBO_1, false},
  };
  std::map<int, std::int32_t> entries = {{0, END}};
  // Left in odd entries and Up in even ones let the word tell which entry was played: the first
  // two ticks take entries 0 and 1, the third entry 2.
  for (int i = 1; i < 20; ++i) entries[i] = i % 2 ? LEFT : UP;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.word << " in action " << c.action);
    reset();
    g_combos[2] = combo_with(entries);
    g_combo_play_state = COMBO_PLAY_START;
    tick(0);
    tick(0);
    g_actors[0].action = c.action;
    tick(c.word);
    EXPECT_EQ(g_actors[0].input, UP) << "the tick still plays entry 2";
    // An interruption comes from the player's own word or the hero's action, yet entry 2 still
    // reaches the hero; it shows only in the state and in the index, 0 instead of 3. An attack
    // such as ACTION_Z_COMBO_1 must not interrupt, or a combo could be ended by its own moves.
    EXPECT_EQ(g_combo_play_state, c.interrupts ? COMBO_PLAY_OFF : COMBO_PLAY_RUNNING);
    EXPECT_EQ(g_combo_play_index, c.interrupts ? 0 : 3);
  }
}

TEST_F(ComboMachines, ARequestWaitsWhileARecordingIsArmedWaitingOrRunning) {
  g_combos[2] = combo_with({{0, END}, {1, X}, {2, END}});
  g_combo_play_state = COMBO_PLAY_START;
  // Both are set at once; Up alone starts no recording, so it is still waiting after the second
  // tick and the request stays pending.
  g_combo_record_state = COMBO_RECORD_ARMED;
  tick(UP);
  EXPECT_EQ(g_combo_play_state, COMBO_PLAY_START);
  tick(UP);
  EXPECT_EQ(g_combo_record_state, COMBO_RECORD_WAITING);
  EXPECT_EQ(g_actors[0].input, UP) << "nothing replaced the word";
  EXPECT_EQ(g_combo_play_state, COMBO_PLAY_START);
  EXPECT_EQ(g_effect_slots[EFFECT_BURST].state, EFFECT_STATE_IDLE);
}

}  // namespace
