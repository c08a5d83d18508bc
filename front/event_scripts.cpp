/*
 * Moves the event time T through each event's numbered cuts, one step per call, and picks the line
 * shown. run_script adds the event's base step, then treats cut 0 as a fade-in, the last cut as a
 * fade-out or an immediate end, and each cut between as a CutRow that run_cut carries out. A row
 * joins a rule for T, one for the line and one for the end; movements a row can't express are
 * functions the row points to. Cut number and frame counter are kept per event but T is shared, so
 * end_script zeroes all three before handing over.
 */
#include "front/event_scripts.h"

#include <iterator>

#include "front/dialogue.h"
#include "game/actor.h"
#include "game/effects.h"
#include "game/game_scene.h"
#include "game/hud.h"
#include "game/maps.h"
#include "game/resources.h"
#include "game/rooms.h"
#include "host/scene/scene.h"
#include "host/system/system.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/scene_frames.h"
#include "platform/scenes.h"
#include "platform/sound.h"

namespace {

// T, the event time. Every change is computed in double from the float, as the game's
// arithmetic is, and stored back as a float.
float& T = g_event_time;

// ---- One cut -----------------------------------------------------------------------------

// What the time rule leaves of the step: nothing more, the counting, line and end test, or
// only the line and end test (the rule counted itself).
enum class Goes { NO, COUNT, COUNTED };

using SpecialTime = Goes (*)(std::int32_t& c);  // c: the cut's frame counter
using OnCount = void (*)(std::int32_t c);

// The flag is separate from the value so that a bound at 0 can be told from no bound.
struct Limit {
  bool on = false;
  double value = 0;
};

// The condition is tested on T after the base step has been added. WHILE_BETWEEN leaves out both
// of its ends, while WHEN_AT_LEAST includes its threshold.
enum class Grow { ALWAYS, WHILE_BELOW, WHEN_AT_LEAST, WHILE_BETWEEN };

// The time rule of a cut, after the base step: a change of T (perhaps under a condition), then
// a setting, the bounds, a loop and a hold; or a special rule in their place.
struct TimeRule {
  // Comes on top of the event's base step, so the speed is the sum of both: -0.15 in event 4, with
  // its base step of 0.07, moves T back by 0.08 a step.
  double add = 0;
  Grow grow = Grow::ALWAYS;
  double grow_from = 0, grow_to = 0;
  // Applied in the order set, max, min, loop, hold. The hold differs from the others: until T
  // reaches it, the cut's frame counter, line and end test all stand still.
  Limit set, max, min, hold;
  bool hold_from_above = false;  // the cut counts once T is down at the hold
  bool loops = false;
  double loop_from = 0, loop_to = 0;
  std::int32_t loop_frames = 0;  // after this many frames T stays at loop_to; 0: loops throughout
  // When set, it replaces every field above; only on_count still applies, because run_cut calls
  // that itself.
  SpecialTime special = nullptr;
  OnCount on_count = nullptr;

  // This and the builders below change a copy, so calls can be chained inside the constexpr tables
  // without touching the rule they start from.
  constexpr TimeRule plus(double a) const {
    TimeRule r = *this;
    r.add = a;
    return r;
  }
  constexpr TimeRule up_to(double m) const {
    TimeRule r = *this;
    r.max = {true, m};
    return r;
  }
  constexpr TimeRule down_to(double m) const {
    TimeRule r = *this;
    r.min = {true, m};
    return r;
  }
  constexpr TimeRule held_at(double m) const {
    TimeRule r = *this;
    r.hold = {true, m};
    return r;
  }
  constexpr TimeRule looping(double a, double b, std::int32_t frames = 0) const {
    TimeRule r = *this;
    r.loops = true;
    r.loop_from = a;
    r.loop_to = b;
    r.loop_frames = frames;
    return r;
  }
  constexpr TimeRule counted(OnCount f) const {
    TimeRule r = *this;
    r.on_count = f;
    return r;
  }
};

// T moves by the event's base step alone.
constexpr TimeRule keep() { return {}; }
constexpr TimeRule plus(double a) { return keep().plus(a); }
constexpr TimeRule up_to(double m) { return keep().up_to(m); }
constexpr TimeRule held_at(double m) { return keep().held_at(m); }
constexpr TimeRule looping(double a, double b, std::int32_t frames = 0) { return keep().looping(a, b, frames); }
constexpr TimeRule set_to(double v) {
  TimeRule r;
  r.set = {true, v};
  return r;
}
// In event 0, cut 1, the base step 0.06 and the added 0.02 give 0.08 a step until T reaches 25,
// and 0.06 from there on.
constexpr TimeRule plus_while_below(double a, double x) {
  TimeRule r = plus(a);
  r.grow = Grow::WHILE_BELOW;
  r.grow_to = x;
  return r;
}
constexpr TimeRule plus_while_between(double a, double lo, double hi) {
  TimeRule r = plus(a);
  r.grow = Grow::WHILE_BETWEEN;
  r.grow_from = lo;
  r.grow_to = hi;
  return r;
}
// In event 8, cut 1, the base step 0.05 less 0.045 leaves 0.005 a step from 22 on, so the way from
// 22 to the hold at 24 takes about 400 steps.
constexpr TimeRule plus_from(double a, double x) {
  TimeRule r = plus(a);
  r.grow = Grow::WHEN_AT_LEAST;
  r.grow_from = x;
  return r;
}
// For a rule that runs T downwards: a must outweigh the base step, or T never comes down to m and
// the cut never counts a frame.
constexpr TimeRule held_from_above(double a, double m) {
  TimeRule r = plus(a).held_at(m);
  r.hold_from_above = true;
  return r;
}
constexpr TimeRule special(SpecialTime f) {
  TimeRule r;
  r.special = f;
  return r;
}

// The FRAMES windows look at the cut's counter and the TIME windows at T, so from and to in
// LineRule change their unit with the window.
enum class Window { NONE, FRAMES_BETWEEN, FRAMES_BELOW, EVERY_STEP, TIME_BETWEEN, TIME_BELOW };

// The cut's line and the steps that show it.
struct LineRule {
  std::int32_t line = 0;
  Window window = Window::NONE;
  // Both ends are excluded: 20 and 140 show the line on counted frames 21 to 139.
  double from = 0, to = 0;
};

constexpr LineRule no_line() { return {}; }
constexpr LineRule line(std::int32_t n, double a, double b) { return {n, Window::FRAMES_BETWEEN, a, b}; }
constexpr LineRule line(std::int32_t n) { return line(n, 20, 140); }  // event 4's usual window
constexpr LineRule line_below(std::int32_t n, double b) { return {n, Window::FRAMES_BELOW, 0, b}; }
constexpr LineRule line_always(std::int32_t n) { return {n, Window::EVERY_STEP, 0, 0}; }
constexpr LineRule line_while(std::int32_t n, double lo, double hi) { return {n, Window::TIME_BETWEEN, lo, hi}; }
constexpr LineRule line_while_below(std::int32_t n, double hi) { return {n, Window::TIME_BELOW, 0, hi}; }

enum class Ending {
  FRAMES_OVER,                    // c > frames
  TIME_OVER,                      // T > time
  TIME_AT_LEAST,                  // T >= time
  FRAMES_OVER_AND_TIME_AT_LEAST,  // c > frames and T >= time
  FRAMES_CAPPED_THEN_TIME_OVER,   // c > frames: c = frames, and the cut ends when T > time
  FADED_AFTER_FRAMES,             // c > frames: the fade-out runs, and the cut ends when it is done
};

// The ending decides which of frames, time and fade_step are read; the builders below leave the
// others at 0.
struct EndRule {
  Ending ending = Ending::FRAMES_OVER;
  std::int32_t frames = 0;
  double time = 0;
  std::int32_t fade_step = 0;
  // The next cut adds the base step before it looks at T, so after a 37 here the next cut of event
  // 0 starts from 37.06.
  Limit time_after;  // T set when the cut ends

  constexpr EndRule then_time(double v) const {
    EndRule r = *this;
    r.time_after = {true, v};
    return r;
  }
};

// The counter must exceed n, so after(180) ends the cut on its 181st counted frame.
constexpr EndRule after(std::int32_t n) { return {Ending::FRAMES_OVER, n, 0, 0, {}}; }
constexpr EndRule when_time_over(double x) { return {Ending::TIME_OVER, 0, x, 0, {}}; }
// Use this or after_and_time where T is capped at x itself: a T held at 10 satisfies T >= 10 but
// would never satisfy T > 10.
constexpr EndRule when_time_at_least(double x) { return {Ending::TIME_AT_LEAST, 0, x, 0, {}}; }
constexpr EndRule after_and_time(std::int32_t n, double x) { return {Ending::FRAMES_OVER_AND_TIME_AT_LEAST, n, x, 0, {}}; }
constexpr EndRule capped_after(std::int32_t n, double x) { return {Ending::FRAMES_CAPPED_THEN_TIME_OVER, n, x, 0, {}}; }
constexpr EndRule faded_after(std::int32_t n, std::int32_t step) { return {Ending::FADED_AFTER_FRAMES, n, 0, step, {}}; }

struct CutRow {
  TimeRule time;
  LineRule line;
  EndRule end;
};

// Applies the row's rule to T, to which run_script has already added the base step. c is still the
// count of earlier frames here, since run_cut raises it only afterwards.
Goes apply_time(const TimeRule& rule, std::int32_t& c) {
  if (rule.special) return rule.special(c);
  bool grows = true;
  switch (rule.grow) {
    case Grow::ALWAYS: break;
    case Grow::WHILE_BELOW: grows = T < rule.grow_to; break;
    case Grow::WHEN_AT_LEAST: grows = T >= rule.grow_from; break;
    case Grow::WHILE_BETWEEN: grows = rule.grow_from < T && T < rule.grow_to; break;
  }
  if (grows) T += rule.add;
  if (rule.set.on) T = static_cast<float>(rule.set.value);
  // Bounds also pull T back when it is already beyond them, so a cut must start on the right side
  // of its bound or the pose jumps.
  if (rule.max.on && T > rule.max.value) T = static_cast<float>(rule.max.value);
  if (rule.min.on && T < rule.min.value) T = static_cast<float>(rule.min.value);
  if (rule.loops && T > rule.loop_to) {
    // The loop under way is finished first. In event 1, cut 4, T gains 0.15 a step and returns
    // from 49 to 47 on steps 14, 28 and 42; on step 56 the counter has passed 50, and T rests at
    // 49 from then on.
    const bool looped_enough = rule.loop_frames > 0 && c >= rule.loop_frames;
    T = static_cast<float>(looped_enough ? rule.loop_to : rule.loop_from);
  }
  if (rule.hold.on) {
    const bool held = rule.hold_from_above ? T <= rule.hold.value : T >= rule.hold.value;
    // T is still on its way, so run_cut leaves the counter alone and shows no line. The frame
    // limits of a held cut therefore run from the moment T arrives.
    if (!held) return Goes::NO;
    // T is put back on the hold at each step, which cancels the base step that run_script keeps
    // adding.
    T = static_cast<float>(rule.hold.value);
  }
  return Goes::COUNT;
}

bool line_shown(const LineRule& rule, std::int32_t c) {
  switch (rule.window) {
    case Window::NONE: return false;
    case Window::FRAMES_BETWEEN: return rule.from < c && c < rule.to;
    case Window::FRAMES_BELOW: return c < rule.to;
    case Window::EVERY_STEP: return true;
    case Window::TIME_BETWEEN: return rule.from < T && T < rule.to;
    case Window::TIME_BELOW: return T < rule.to;
  }
  return false;
}

// c is passed by reference because the capped ending writes to it.
bool cut_ends(const EndRule& rule, std::int32_t& c) {
  switch (rule.ending) {
    case Ending::FRAMES_OVER: return c > rule.frames;
    case Ending::TIME_OVER: return T > rule.time;
    case Ending::TIME_AT_LEAST: return T >= rule.time;
    case Ending::FRAMES_OVER_AND_TIME_AT_LEAST: return c > rule.frames && T >= rule.time;
    case Ending::FRAMES_CAPPED_THEN_TIME_OVER:
      if (c <= rule.frames) return false;
      // Keeps the counter at the limit while T goes on. In event 4, cut 20, c stays at 180 while T
      // runs from 33 to past 34 at 0.09 a step, which takes about 12 steps.
      c = rule.frames;
      return T > rule.time;
    // The order of the two tests matters: screen_fade advances the fade, so it must not be called
    // before the frames are over. After that it runs once a step until it reports FADE_DONE.
    case Ending::FADED_AFTER_FRAMES: return c > rule.frames && screen_fade(1, rule.fade_step) == FADE_DONE;
  }
  return false;
}

// The time rule, the counting, the line and the end test of one ordinary cut.
void run_cut(const CutRow& row, std::int32_t& cut, std::int32_t& c) {
  // Goes::NO leaves at once, without counting, line or end test; a rule that returns it on every
  // step would keep the event in this cut until it is skipped.
  const Goes goes = apply_time(row.time, c);
  if (goes == Goes::NO) return;
  // Counting comes before the line and end tests, so the first counted frame of a cut is 1, not 0.
  // COUNTED means the rule has already raised c.
  if (goes == Goes::COUNT) ++c;
  if (row.time.on_count) row.time.on_count(c);
  if (line_shown(row.line, c)) g_event_line = row.line.line;
  if (!cut_ends(row.end, c)) return;
  // The counter goes back to 0 here so that the next cut's windows and limits start afresh.
  c = 0;
  if (row.end.time_after.on) T = static_cast<float>(row.end.time_after.value);
  ++cut;
}

// ---- The cuts the tables cannot say ----------------------------------------------------

// Event 0, cut 22: a quick rise, braked past 53.
Goes rise_braked_past_53(std::int32_t&) {
  // With the base step of 0.06, T gains 0.21 a step up to 53 and then 0.025. Starting from 51 it
  // is near 54.4 when the cut's 71 frames are over, which lies inside the 54 to 55 range where cut
  // 23 speeds up.
  T += 0.15;
  if (T > 53) T -= 0.185;
  return Goes::COUNT;
}

// Event 0, cut 25: held back at 57 for the first 60 frames, then up to 61.
Goes settle_at_57(std::int32_t& c) {
  // With the base step, T gains 0.06 a step up to 56 and 0.16 up to 57. Beyond 57 it would gain
  // 0.11, but until the counter reaches 60 it is put back to 57 each time.
  if (T > 56) T += 0.1;
  if (T > 57) {
    T -= 0.05;
    if (T > 57 && c < 60) {
      T = 57;
      return Goes::COUNT;
    }
  }
  if (T > 61) T = 61;
  return Goes::COUNT;
}

// Event 1, cut 2: back down below 33, on and quicker above it.
Goes turn_back_at_33(std::int32_t&) {
  // The tests run one after another on the changed T. With the base step of 0.05, the gain is 0.03
  // a step below 33, 0.07 from 33 to 35 and 0.17 above 35, so T never actually moves backwards.
  if (T < 33) T -= 0.02;
  if (T > 33) T += 0.02;
  if (T > 35) T += 0.1;
  return Goes::COUNT;
}

// Event 3, cut 1: quicker past 5, up to 8.
Goes charge_up_to_8(std::int32_t&) {
  // With the base step of 0.07, T gains 0.09 a step up to 5 and 0.13 from there to 8.
  T += 0.02;
  if (T > 5) T += 0.04;
  if (T > 8) T = 8;
  return Goes::COUNT;
}

// The exact comparison plays the sound once, because the cut's time rule counts every step and so
// c takes the value 20 a single time.
void minotaur_roars(std::int32_t c) {
  if (c == 20) play_sound(SOUND_MINOTAUR);
}

// Event 4, cuts 20 and 26: on to 33 while the cut's frames last, past it once they are over.
Goes creep_to_33_for_180(std::int32_t& c) {
  T += 0.02;
  // The limit of 180 must match the capped_after of the cut. If this one were longer than the
  // cut's limit, c would be capped below it, T would stay at 33, and the cut could not reach its
  // end past 34.
  if (c < 180 && T > 33) T = 33;
  return Goes::COUNT;
}

Goes creep_to_33_for_220(std::int32_t& c) {
  T += 0.02;
  if (c < 220 && T > 33) T = 33;
  return Goes::COUNT;
}

// Event 4, cut 28: faster with every frame, up to 29.
Goes quicken_to_29(std::int32_t& c) {
  // c is 0 on the first step, so the extra speed starts from nothing. Starting at 26 with the base
  // step of 0.07, T needs about 35 steps to reach 29.
  T += c * 0.001;
  if (T > 29) T = 29;
  return Goes::COUNT;
}

// Event 5, cut 4: the poses between 12 and 13 and between 17 and 18 are jumped over.
Goes jump_past_13_and_18(std::int32_t&) {
  T += 0.1;
  // T gains 0.17 a step, far less than the width of a gap, so it can't leap across one unseen.
  // From 5 it comes to about 12.14 and is moved to 13, then to about 17.08 and is moved to 18.
  if (12 < T && T < 13) T = 13;
  else if (17 < T && T < 18) T = 18;
  return Goes::COUNT;
}

// Event 9, cut 3: the time creeps to 2, holds there for 100 frames, jumps to 14, runs to 15 and
// holds there while the line shows.
Goes wait_at_2_then_jump_to_14(std::int32_t& c) {
  // Counted here on every step, the creep included, because the steps that return NO are not
  // counted by run_cut. The wait therefore ends when c reaches 101 from the start of the cut.
  ++c;
  if (T < 2) {
    // Leaves 0.03 of the base step of 0.05, so the way from 1 to 2 takes about 34 steps.
    T -= 0.02;
    if (T < 2) return Goes::NO;
  }
  if (T < 10 && c > 100) {
    // A fresh count from the jump on: the roughly 20 steps from 14 to 15 already count towards the
    // line's window and the cut's 200 frames.
    c = 0;
    T = 14;
    return Goes::NO;
  }
  // Undoes the base step while waiting. The upper limit of 10 keeps this branch, and the jump
  // above, from catching T again once it is at 14 or more.
  if (2 < T && T < 10) {
    T = 2;
    return Goes::NO;
  }
  if (T < 15) return Goes::NO;
  T = 15;
  return Goes::COUNTED;
}

// Event 9, cuts 13 and 15: on to 22 (0.05 faster than the base step), the poses from 19
// replayed while the cut is under 100 frames old; in cut 13 the poses 7 to 10 are jumped over.
Goes hold_at_22(std::int32_t c) {
  // Each replay from 19 to 21 takes about 20 steps at 0.1 a step. The steps spent here return NO,
  // so the cut's line can't appear before T has reached 22.
  if (T >= 21 && c < 100) {
    T = 19;
    return Goes::NO;
  }
  if (T < 22) return Goes::NO;
  T = 22;
  return Goes::COUNTED;
}

Goes run_to_22(std::int32_t& c) {
  T += 0.05;
  // Must come before hold_at_22, which compares the count with 100 and returns COUNTED, so that
  // run_cut does not add a second one.
  ++c;
  return hold_at_22(c);
}

Goes jump_to_18_then_run_to_22(std::int32_t& c) {
  T += 0.05;
  ++c;
  // Cut 12 leaves T at 6, so about ten steps pass before the jump. T is at 18 afterwards, outside
  // the range, and the jump can't happen twice.
  if (7 <= T && T <= 10) {
    T = 18;
    return Goes::NO;
  }
  return hold_at_22(c);
}

// Event 9, cut 17: from past 14 to 22, then slowly on to 24, held there.
Goes on_to_24(std::int32_t&) {
  // Cut 16 leaves T at 13. It gains 0.02 a step until it passes 14, goes to 22 and then creeps on
  // to 24 in about 100 steps; no frame is counted on the way.
  if (14 < T && T < 20) T = 22;
  if (T < 24) {
    T -= 0.03;
    if (T < 24) return Goes::NO;
  }
  T = 24;
  return Goes::COUNT;
}

// ---- The events' cuts, from cut 1 to the one before the last -------------------------------

constexpr CutRow OPENING_CUTS[] = {
    {plus_while_below(0.02, 25), line_while(1, 27, 30), when_time_over(34)},  // 1
    {set_to(34), no_line(), after(60)},                                       // 2
    {plus(0.1).up_to(37), line(2, 20, 140), after(180)},                      // 3
    {up_to(39), line_below(3, 70), after(110).then_time(37)},                 // 4
    {up_to(39), line_below(4, 70), after(120)},                               // 5
    {up_to(40), line_below(5, 70), after(110)},                               // 6
    {up_to(40), line_below(6, 120), after(160)},                              // 7
    {up_to(41), line_below(7, 120), after(160).then_time(37)},                // 8
    {up_to(39), line_below(8, 70), after(110).then_time(37)},                 // 9
    {up_to(39), line_below(9, 170), after(150).then_time(41)},                // 10
    {up_to(42), line_below(10, 120), after(160)},                             // 11
    {up_to(43), line_below(11, 150), after(190)},                             // 12
    {up_to(44), line_below(12, 100), after(140)},                             // 13
    {plus(0.1).up_to(45), line_below(13, 60), after(80)},                     // 14
    {plus(0.05).up_to(45), line_below(14, 70), after(90)},                    // 15
    {up_to(45), line_below(15, 120), after(160)},                             // 16
    {up_to(48), line_below(16, 110), after(150)},                             // 17
    {up_to(50), line_below(17, 110), after(150).then_time(48)},               // 18
    {up_to(50), line_below(18, 110), after(150).then_time(46)},               // 19
    {up_to(48), line_below(19, 70), after(90).then_time(50)},                 // 20
    {up_to(51), line_below(20, 110), after(120)},                             // 21
    {special(rise_braked_past_53), line_below(21, 70), after(70)},            // 22
    {plus_while_between(0.15, 54, 55).up_to(55), line(22, 20, 160), after(200)},  // 23
    {up_to(55), line_below(23, 130), after(170)},                             // 24
    {special(settle_at_57), line(24, 140, 260), after(300)},                  // 25
    {up_to(62), line_below(25, 160), after(190)},                             // 26
    {plus(0.02), line_while_below(26, 64), when_time_at_least(64)},           // 27
    {plus(0.02), line_while(27, 66, 68), when_time_over(68)},                 // 28
};

// Base step 0.05. Where the poses of one loop serve several lines, then_time puts T back to the
// loop's start, so that each new line begins with the same pose.
constexpr CutRow HUNTER_MEETING_CUTS[] = {
    {plus_while_below(0.02, 26), line_while(28, 27, 30), when_time_over(30)},  // 1
    {special(turn_back_at_33), line_while(13, 33, 35), when_time_over(45)},    // 2
    {plus(0.1).up_to(47), line(29, 20, 120), after(160)},                      // 3
    {plus(0.1).looping(47, 49, 50), line(30, 20, 120), after(160).then_time(47)},  // 4
    {plus(0.1).looping(47, 49, 50), line(31, 20, 160), after(200).then_time(45)},  // 5
    {plus(0.1).up_to(47), line(32, 20, 120), after(160)},                      // 6
    {plus(0.1).looping(47, 49, 50), line(33, 20, 160), after(200).then_time(47)},  // 7
    {up_to(47), line(34, 20, 100), after(140)},                                // 8
    {plus(0.1).looping(47, 49, 50), line(35, 20, 160), after(200).then_time(47)},  // 9
    {plus(0.1).looping(47, 49, 50), line(36, 20, 160), after(200)},            // 10
    {plus(0.15).up_to(50), line(37, 20, 100), after(140)},                     // 11
    {up_to(51), line(38, 20, 160), after(200)},                                // 12
    {plus(0.1).looping(51, 53, 50), line(39, 20, 160), after(200).then_time(51)},  // 13
    {plus(0.1).looping(51, 53, 50), line(40, 20, 160), after(200).then_time(51)},  // 14
    {up_to(54), line(41, 20, 160), after(200)},                                // 15
    {plus(0.15).up_to(62), line(42, 20, 120), after_and_time(160, 61)},        // 16
    {looping(62, 64, 50), line(43, 20, 160), after(200).then_time(62)},        // 17
    {looping(62, 64, 50), line(44, 20, 160), after(200)},                      // 18
    {up_to(66), line(45, 20, 160), after(200)},                                // 19
};

// T stays at 1 through the first cut, since run_script lifts it to at least 1 and the row caps it
// there. The last cut goes from 4 to 15 at 0.25 a step, in about 44 steps.
constexpr CutRow HUNTER_RETREAT_CUTS[] = {
    {up_to(1), line(46, 20, 140), after(180)},             // 1
    {up_to(4), line(47, 20, 140), after(180)},             // 2
    {plus(0.2).up_to(15), line(48, 20, 160), after(200)},  // 3
};

// Base step 0.07. The first cut leaves T at 8, and the second takes it on past 11 at 0.09 a step.
constexpr CutRow MINOTAUR_CUTS[] = {
    {special(charge_up_to_8).counted(minotaur_roars), no_line(), after(150)},  // 1
    {plus(0.02), no_line(), when_time_over(11)},                               // 2
};

// Base step 0.07, so a loop over 4 units takes about 58 steps. Cuts with a loop limit of 100 come
// to rest at the loop's end by about frame 158, within their 180 frames; that is how cut 4 hands
// over T = 22, the start of the next loop, without a jump.
constexpr CutRow KNIGHT_MEETING_CUTS[] = {
    {keep(), no_line(), when_time_over(18)},                            // 1
    {looping(18, 22), line(49), after(180)},                            // 2
    {looping(18, 22), line(50), after(180)},                            // 3
    {looping(18, 22, 100), line(51), after(180)},                       // 4
    {looping(22, 26), line(52), after(180)},                            // 5
    {looping(22, 26), line(53), after(180)},                            // 6
    {looping(22, 26), line(54), after(180)},                            // 7
    {looping(22, 26), line(55), after(180)},                            // 8
    {looping(22, 26), line(56), after(180)},                            // 9
    {looping(22, 26), line(57), after(180)},                            // 10
    {looping(22, 26), line(58), after(180)},                            // 11
    {looping(22, 26, 100), line(59), after(180).then_time(18)},         // 12
    {looping(18, 22), line(60), after(180)},                            // 13
    {looping(18, 22), line(61), after(180)},                            // 14
    {looping(18, 22), line(62), after(180)},                            // 15
    {looping(18, 22, 100), line(63), after(180).then_time(30)},         // 16
    {plus(0.02).up_to(33), line(64), after(180)},                       // 17
    {plus(-0.15).down_to(32), line(65), after(180)},                    // 18
    {plus(-0.12).down_to(30), line(66), after(180)},                    // 19
    {special(creep_to_33_for_180), line(67), capped_after(180, 34).then_time(18)},      // 20
    {looping(18, 22), line(68), after(180)},                            // 21
    {looping(18, 22), line(69), after(180)},                            // 22
    {looping(18, 22), line(70), after(180)},                            // 23
    {looping(18, 22, 100), line(71), after(180).then_time(30)},         // 24
    {up_to(32), line(72), after(180)},                                  // 25
    {special(creep_to_33_for_220), line(73, 20, 180), capped_after(220, 34).then_time(18)},  // 26
    {looping(18, 22, 100), line(74), after(180).then_time(26)},         // 27
    {special(quicken_to_29), line(75, 20, 180), after(220)},            // 28
};

// Cuts 1 to 3 play the same poses from 1 to 5 under three lines. Cut 3 leaves T at 5, from where
// cut 4 runs on.
constexpr CutRow KNIGHT_RESOLVE_CUTS[] = {
    {up_to(5), line(76), after(180).then_time(1)},              // 1
    {up_to(5), line(77), after(180).then_time(1)},              // 2
    {up_to(5), line(78), after(180)},                           // 3
    {special(jump_past_13_and_18), line_always(79), when_time_over(22)},  // 4
    {plus(0.05), no_line(), when_time_over(31)},                // 5
};

// In cut 2 only 0.01 a step remains of the base step, so T needs about 500 steps from 5 to 10. The
// time, not the 220 frames, decides when this cut ends.
constexpr CutRow HERO_FALLS_CUTS[] = {
    {up_to(5), line(80), after(180)},                               // 1
    {plus(-0.06).up_to(10), line(81, 20, 180), after_and_time(220, 10)},  // 2
};

// T is held at exactly 1, by the lower bound of run_script and the cap here, for 301 frames.
constexpr CutRow FALLEN_HERO_CUTS[] = {
    {up_to(1), no_line(), after(300)},  // 1
};

// The hold in cuts 1 to 3 delays each line until T has arrived. By cut 5 T is already well past
// 10, so there the 350 frames decide the end.
constexpr CutRow EPILOGUE_CUTS[] = {
    {plus_from(-0.045, 22).held_at(24), line(83, 20, 200), after(240)},  // 1
    {held_at(27), line(84, 20, 200), after(240)},                        // 2
    {held_at(37), line(85, 20, 200), after(240)},                        // 3
    {plus(-0.04).up_to(40), line(86, 20, 150), faded_after(100, 1)},     // 4
    {keep(), line(87, 20, 300), after_and_time(350, 10)},                // 5: the screen stays black
};

// Base step 0.05, so plus(-0.02) means 0.03 a step. then_time moves T between separate pose
// ranges: cut 6 runs from 2 to 4, cut 7 runs the same range backwards, and cut 8 starts again from
// 16.
constexpr CutRow DARK_ENVOY_CUTS[] = {
    {up_to(1), line(88, 20, 180), after_and_time(180, 1).then_time(41)},    // 1
    {plus(-0.02).up_to(45), line_below(89, 160), after_and_time(160, 45).then_time(1)},  // 2
    {special(wait_at_2_then_jump_to_14), line(90, 20, 160), after(200)},   // 3
    {held_at(16), line(91, 20, 160), after(200)},                          // 4
    {plus(-0.02).held_at(18), line(92, 20, 200), after(240).then_time(2)},  // 5
    {held_at(4), line(93, 20, 200), after(240)},                           // 6
    {held_from_above(-0.1, 2), line(94, 20, 200), after(240).then_time(16)},  // 7
    {plus(-0.02).held_at(18), line(95, 20, 200), after(240)},              // 8
    {held_at(18), line(96, 20, 100), after(140).then_time(16)},            // 9
    {plus(-0.02).held_at(18), line(97, 20, 200), after(240).then_time(2)},  // 10
    {held_at(4), line(98, 20, 200), after(240)},                           // 11
    {plus(0.07).held_at(6), line(99, 20, 200), after(240)},                // 12
    {special(jump_to_18_then_run_to_22), line(100, 20, 260), after(300)},  // 13
    {held_at(22), line(101, 20, 100), after(140).then_time(18)},           // 14
    {special(run_to_22), line(102, 20, 240), after(280).then_time(9)},     // 15
    {plus_from(0.07, 11).held_at(13), line(103, 20, 200), after(240)},     // 16
    {special(on_to_24), line(104, 20, 200), after(240)},                   // 17
    {plus(0.05).up_to(31), line(105, 20, 150), after_and_time(190, 31)},   // 18
    {held_at(33), line(106, 20, 200), after(240).then_time(31)},           // 19
    {held_at(33), line(107, 20, 200), after(240)},                         // 20
    {held_at(33), line(108, 20, 200), after(240)},                         // 21
    {held_at(34), line(109, 20, 200), after(240)},                         // 22
    {plus(0.05).up_to(39), line(110, 20, 200), after_and_time(240, 39)},   // 23
};

// A new cut needs its size changed here and last_cut changed in the event's row, which must be the
// size plus one: 28 cuts go with a last_cut of 29. run_script trusts last_cut when it indexes the
// table.
static_assert(std::size(OPENING_CUTS) == 28 && std::size(HUNTER_MEETING_CUTS) == 19 &&
              std::size(HUNTER_RETREAT_CUTS) == 3 && std::size(MINOTAUR_CUTS) == 2 &&
              std::size(KNIGHT_MEETING_CUTS) == 28 && std::size(KNIGHT_RESOLVE_CUTS) == 5 &&
              std::size(HERO_FALLS_CUTS) == 2 && std::size(FALLEN_HERO_CUTS) == 1 &&
              std::size(EPILOGUE_CUTS) == 5 && std::size(DARK_ENVOY_CUTS) == 23);

// ---- The events ----------------------------------------------------------------------------

enum class Skip { NEVER, FROM_CUT_1, ALWAYS };

// How the world goes on after an event.
enum class Handover {
  ENTER_ROOM,  // the game, entering room `cell`
  SAME_ROOM,   // the game, in the room it was in, the hero at (0, 0, hero_z)
  NEXT_EVENT,  // event `next`, after map `map` (NONE: the map stays)
  TO_SCENE,    // the scene `next`
};

// Fills the fields of EventScriptRow that don't apply to an event; it can't be 0, since 0 may be a
// real number there.
constexpr std::int32_t NONE = -1;
constexpr std::int32_t MAP_GARDEN_09 = 38;

struct EventScriptRow {
  double base_step;
  bool at_least_one;         // T never below 1.0
  Skip skip;                 // X or Z skips to the last cut
  std::int32_t last_cut;
  std::int32_t fade_in_step;
  Limit fade_in_max;         // T held at most at this through the fade-in
  std::int32_t fade_in_line;  // shown through the fade-in; 0: none
  std::int32_t fade_out_step;  // of the last cut; 0: it ends the event at once
  Limit last_cut_max;
  const CutRow* cuts;        // cuts 1 to last_cut - 1
  // The ending.
  std::int32_t story_room;  // its story flag is set; 0: none
  Handover handover;
  std::int32_t next;        // the cell, the event or the scene
  std::int32_t music;       // played at the next measure, endless; NONE: none
  float hero_z;
  std::int32_t map;
};

constexpr Limit NO_LIMIT{};
constexpr Limit AT_MOST_1{true, 1};

// Indexed by event id, so the order must agree with g_event_scripts.
const EventScriptRow EVENT_SCRIPT_ROWS[EVENT_COUNT] = {
    {0.06, true, Skip::FROM_CUT_1, 29, 4, NO_LIMIT, 82, 4, NO_LIMIT, OPENING_CUTS,  //
     0, Handover::ENTER_ROOM, 68, MUSIC_TOWN, 0, NONE},
    {0.05, true, Skip::ALWAYS, 20, 4, NO_LIMIT, 0, 4, NO_LIMIT, HUNTER_MEETING_CUTS,  //
     46, Handover::ENTER_ROOM, 35, MUSIC_BOSS, 0, NONE},
    {0.05, true, Skip::NEVER, 4, 4, AT_MOST_1, 0, 4, NO_LIMIT, HUNTER_RETREAT_CUTS,  //
     46, Handover::SAME_ROOM, NONE, MUSIC_GARDEN, 0, NONE},
    {0.07, true, Skip::NEVER, 3, 4, AT_MOST_1, 0, 4, NO_LIMIT, MINOTAUR_CUTS,  //
     44, Handover::ENTER_ROOM, 15, MUSIC_MINOTAUR, 0, NONE},
    {0.07, false, Skip::ALWAYS, 29, 4, NO_LIMIT, 0, 4, {true, 29}, KNIGHT_MEETING_CUTS,  //
     43, Handover::ENTER_ROOM, 1, NONE, 0, NONE},
    {0.07, true, Skip::NEVER, 6, 4, AT_MOST_1, 0, 4, NO_LIMIT, KNIGHT_RESOLVE_CUTS,  //
     44, Handover::NEXT_EVENT, EVENT_HERO_FALLS, NONE, 0, NONE},
    {0.07, true, Skip::NEVER, 3, 4, AT_MOST_1, 0, 4, NO_LIMIT, HERO_FALLS_CUTS,  //
     44, Handover::NEXT_EVENT, EVENT_FALLEN_HERO, NONE, 0, MAP_GARDEN_09},
    {0.07, true, Skip::NEVER, 2, 1, AT_MOST_1, 0, 1, NO_LIMIT, FALLEN_HERO_CUTS,  //
     44, Handover::TO_SCENE, SCENE_ENDING, NONE, 0, NONE},
    {0.05, true, Skip::NEVER, 6, 4, {true, 22}, 0, 0, NO_LIMIT, EPILOGUE_CUTS,  //
     44, Handover::TO_SCENE, SCENE_RESULTS, NONE, 0, NONE},
    {0.05, true, Skip::ALWAYS, 24, 4, AT_MOST_1, 0, 0, NO_LIMIT, DARK_ENVOY_CUTS,  //
     12, Handover::SAME_ROOM, NONE, MUSIC_TOWN, -5.5f, NONE},
};

void play_on_in_same_room(const EventScriptRow& e) {
  Actor& hero = g_actors[0];
  // Both positions are set alike, so no movement from the hero's old place is left between them.
  hero.position = hero.previous_position = {0, 0, e.hero_z};
  g_scene = SCENE_GAME;
  g_game_state = GAME_FADE_IN;
  if (hero.frame) hero.frame->set_position(g_scene_frame, {0, 0, e.hero_z});
  finish_transient_effects();
}

// The story flag is set before the hand-over, so entering the story's room does not start it again.
void end_script(std::int32_t n) {
  const EventScriptRow& e = EVENT_SCRIPT_ROWS[n];
  // Cleared before the hand-over, because NEXT_EVENT starts another event that uses the same T.
  T = 0;
  g_event_cuts[n] = 0;
  g_event_cut_frames[n] = 0;
  if (e.story_room != 0) g_room_states[e.story_room].story_flag = 1;
  // Has to come before the switch: start_event may run there, and the old event must be closed
  // before the new one opens.
  end_event();
  switch (e.handover) {
    case Handover::ENTER_ROOM:
      g_scene = SCENE_GAME;
      g_game_state = GAME_FADE_IN;
      g_room_cell = g_prev_room_cell = e.next;
      enter_room();
      break;
    case Handover::SAME_ROOM: play_on_in_same_room(e); break;
    case Handover::NEXT_EVENT:
      g_event_visible = 0;  // nothing is drawn until the next event's first step
      if (e.map != NONE) load_map(e.map);
      start_event(e.next);
      break;
    case Handover::TO_SCENE: g_scene = e.next; break;
  }
  if (e.music != NONE) play_music(e.music, MUSIC_REPEAT_ENDLESS);
  // Read last, so that the time spent on loading a map or entering a room lies before the new
  // clock value.
  g_tick_clock = static_cast<double>(host::time_get_time());
}

bool skips(const EventScriptRow& e, std::int32_t cut) {
  // FROM_CUT_1 ignores the buttons during the fade-in; ALWAYS lets them cut the fade-in short as
  // well.
  if (e.skip == Skip::NEVER || (e.skip == Skip::FROM_CUT_1 && cut < 1)) return false;
  return (g_actors[0].input & (INPUT_X | INPUT_Z)) != 0;
}

bool run_script(std::int32_t n) {
  const EventScriptRow& e = EVENT_SCRIPT_ROWS[n];
  std::int32_t& cut = g_event_cuts[n];
  std::int32_t& c = g_event_cut_frames[n];
  T += e.base_step;
  // Cleared on every step, so a line is visible only on the steps whose rule sets it again.
  g_event_line = DIALOGUE_NONE;
  if (e.at_least_one && T < 1.0) T = 1.0;
  // The second test keeps a button that is still held from restarting the last cut.
  if (skips(e, cut) && cut != e.last_cut) {
    cut = e.last_cut;
    c = 0;
  }
  if (cut > e.last_cut) return true;
  if (cut == 0) {
    g_event_visible = 1;
    if (e.fade_in_line != DIALOGUE_NONE) g_event_line = e.fade_in_line;
    const std::int32_t faded = screen_fade(0, e.fade_in_step);
    // T runs on during the fade-in unless it is capped here. With a cap of 1 and the lower bound
    // of 1, the first pose stands still until the fade is done.
    if (e.fade_in_max.on && T > e.fade_in_max.value) T = static_cast<float>(e.fade_in_max.value);
    if (faded == FADE_DONE) cut = 1;
    return true;
  }
  if (cut == e.last_cut) {
    // Also catches a T that a skip left anywhere in the event, so the pose can't run past the cap
    // during the fade-out.
    if (e.last_cut_max.on && T > e.last_cut_max.value) T = static_cast<float>(e.last_cut_max.value);
    if (e.fade_out_step == 0 || screen_fade(1, e.fade_out_step) == FADE_DONE) end_script(n);
    return true;
  }
  // cut lies between 1 and last_cut - 1 here, as the returns above have dealt with the rest, and
  // cut 1 is the table's first row.
  run_cut(e.cuts[cut - 1], cut, c);
  return true;
}

}  // namespace

bool run_event_opening() { return run_script(EVENT_OPENING); }
bool run_event_hunter_meeting() { return run_script(EVENT_HUNTER_MEETING); }
bool run_event_hunter_retreat() { return run_script(EVENT_HUNTER_RETREAT); }
bool run_event_minotaur() { return run_script(EVENT_MINOTAUR); }
bool run_event_knight_meeting() { return run_script(EVENT_KNIGHT_MEETING); }
bool run_event_knight_resolve() { return run_script(EVENT_KNIGHT_RESOLVE); }
bool run_event_hero_falls() { return run_script(EVENT_HERO_FALLS); }
bool run_event_fallen_hero() { return run_script(EVENT_FALLEN_HERO); }
bool run_event_epilogue() { return run_script(EVENT_EPILOGUE); }
bool run_event_dark_envoy() { return run_script(EVENT_DARK_ENVOY); }

// Each entry must stand at the id its function passes to run_script, or an event would run on
// another event's row and counters.
const EventScript g_event_scripts[EVENT_COUNT] = {
    run_event_opening,    run_event_hunter_meeting, run_event_hunter_retreat, run_event_minotaur,
    run_event_knight_meeting, run_event_knight_resolve, run_event_hero_falls, run_event_fallen_hero,
    run_event_epilogue,   run_event_dark_envoy,
};
