/*
 * Keeps a table of pictures and plays transitions on one of them, the canvas, which draw_canvas
 * then stretches to the back buffer. Each transition call advances the effect by one step, working
 * on the locked surface and refreshing the canvas's packed pixel copy. The progress lives in one
 * global per effect: the first call sets it up, later calls go on, and a return of 0 ends it so
 * that the next call starts anew. Callers therefore repeat the call once per frame, with the
 * canvas and the pictures named already loaded by load_full_picture. run_picture_frame supplies
 * the frames: it waits, reads input, runs the current phase and presents.
 */
#include "front/pictures.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "game/actor.h"
#include "game/options.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/winmain.h"

Picture g_pictures[PICTURE_COUNT];
CanvasCrossfade g_canvas_crossfade;
CanvasLineEffect g_canvas_fade;
CanvasLineEffect g_canvas_reveal;

namespace {

constexpr host::Rect CANVAS_RECT{0, 0, CANVAS_WIDTH, CANVAS_HEIGHT};

// Puts the entry back to its unloaded state; with loaded at 0 the next load reads the file again
// instead of returning early.
void release_picture(Picture& p) {
  host::release_surface(p.surface);
  p.surface = nullptr;
  delete[] p.pixels;
  p.pixels = nullptr;
  p.loaded = 0;
}

// Returns false in every case, so a loader can release, report and fail in one return statement.
bool fail_load(Picture& p) {
  release_picture(p);
  host::message_box("Failed to ReadBmp", "", host::MB_TOPMOST);
  return false;
}

// The surface's pixels into a new packed copy of width x height; false when it cannot be locked.
bool copy_surface_pixels(Picture& p, std::int32_t width, std::int32_t height) {
  host::SurfacePixels px;
  if (!host::lock_surface(p.surface, px)) return false;
  // The array belongs to the Picture and is freed in release_picture. Nothing frees an earlier one
  // here, so p.pixels must be nullptr on entry, as it is for an entry that is not loaded.
  p.pixels = new std::uint16_t[static_cast<std::size_t>(width) * height]();
  // Copied row by row because a surface row may be longer than its pixels, while the copy is
  // packed and indexed as y * width + x. Pixels are 2 bytes each.
  for (std::int32_t y = 0; y < height; ++y) std::memcpy(&p.pixels[y * width], px.row(y), width * 2u);
  host::unlock_surface(p.surface);
  return true;
}

// The locked canvas into its own pixel copy.
void keep_canvas_copy(const host::SurfacePixels& canvas) {
  std::uint16_t* copy = g_pictures[PICTURE_CANVAS].pixels;
  for (std::int32_t y = 0; y < CANVAS_HEIGHT; ++y)
    std::memcpy(&copy[y * CANVAS_WIDTH], canvas.row(y), CANVAS_WIDTH * 2u);
}

// A packed 320 x 240 picture onto the locked canvas.
void put_on_canvas(const host::SurfacePixels& canvas, const std::uint16_t* picture) {
  for (std::int32_t y = 0; y < CANVAS_HEIGHT; ++y)
    std::memcpy(canvas.row(y), &picture[y * CANVAS_WIDTH], CANVAS_WIDTH * 2u);
}

bool lock_canvas(host::SurfacePixels& canvas) {
  return host::lock_surface(g_pictures[PICTURE_CANVAS].surface, canvas);
}
void unlock_canvas() { host::unlock_surface(g_pictures[PICTURE_CANVAS].surface); }

// The three channel masks of the display's pixel, as signed values: a step on a full red
// channel carries past 16 bits before it is held at its limit, and nothing goes below zero.
struct Masks {
  std::int32_t r, g, b;
};
Masks display_masks() {
  const DisplayPixelFormat& f = g_pixel_format;
  return {static_cast<std::int32_t>(f.red_mask), static_cast<std::int32_t>(f.green_mask),
          static_cast<std::int32_t>(f.blue_mask)};
}

// Each channel's step scaled to its width, so all three cross their range in as many steps.
void scale_steps(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t& step_r, std::int32_t& step_g,
                 std::int32_t& step_b) {
  const DisplayPixelFormat& f = g_pixel_format;
  // The narrowest channel sets the pace. In a 5-6-5 format m is 5, so a step of 1 stays 1 for red
  // and blue and becomes 2 for green, and green crosses its 63 levels in about as many steps as
  // red its 31.
  const std::int32_t m = static_cast<std::int32_t>(min3(f.red_bits, f.green_bits, f.blue_bits));
  step_r = r * (1 << (f.red_bits - m));
  step_g = g * (1 << (f.green_bits - m));
  step_b = b * (1 << (f.blue_bits - m));
}

// The deltas of one call: each step moved to its channel's place.
struct Deltas {
  std::int32_t r, g, b;
};
template <class Effect>
Deltas deltas_of(const Effect& e) {
  return {e.step_r << g_pixel_format.red_shift, e.step_g << g_pixel_format.green_shift,
          e.step_b << g_pixel_format.blue_shift};
}

// How one masked channel c moves by delta, given the target's masked channel t and the mask.
enum ChannelMove { TOWARD, DARKER, BRIGHTER, UP_TO, DOWN_TO };

template <ChannelMove MOVE>
std::int32_t move_channel(std::int32_t c, std::int32_t t, std::int32_t delta, std::int32_t mask) {
  switch (MOVE) {
    case TOWARD: return std::max(c - delta, std::min(c + delta, t));  // t, but at most delta away from c
    case DARKER: return std::max(c - delta, 0);
    case BRIGHTER: return std::min(c + delta, mask);
    // These two limit the result only on the target's side, so the channel must start at or beyond
    // the opposite end; a c already above t would drop to t at once with UP_TO.
    // reveal_canvas_lines starts from black or white for this reason.
    case UP_TO: return std::min(c + delta, t);
    case DOWN_TO: return std::max(c - delta, t);
  }
  return c;
}

// A pixel rebuilt as the sum of its three moved channels.
template <ChannelMove MOVE>
struct PixelStep {
  Masks m;
  Deltas d;
  const std::uint16_t* target;  // packed 320 x 240; nullptr for the moves that need none
  std::uint16_t operator()(std::uint16_t pixel, std::int32_t at) const {
    const std::int32_t t = target ? target[at] : 0;
    // Adding works like OR here, since each moved channel stays within its own mask and the masks
    // do not overlap.
    return static_cast<std::uint16_t>(move_channel<MOVE>(pixel & m.r, t & m.r, d.r, m.r) +
                                      move_channel<MOVE>(pixel & m.g, t & m.g, d.g, m.g) +
                                      move_channel<MOVE>(pixel & m.b, t & m.b, d.b, m.b));
  }
};

// The band, row and span bookkeeping of one call of a line transition, then its pixel work on the
// locked canvas (skipped, with the bookkeeping done, when the canvas cannot be locked).
template <class Step>
std::int32_t step_line_effect(CanvasLineEffect& e, std::int32_t line_left, std::int32_t line_right,
                              std::int32_t grow_up, std::int32_t grow_left, std::int32_t grow_down,
                              std::int32_t grow_right, std::int32_t chance, std::int32_t force_frame,
                              std::int32_t last_extra_frame, const Step& step) {
  // chance is the divisor of the random test below: 1 starts each row on its first call, 10 about
  // one waiting row in ten per call.
  assert(chance >= 1);
  assert(0 <= line_left && line_left <= line_right && line_right <= CANVAS_WIDTH);
  host::SurfacePixels canvas;
  const bool locked = lock_canvas(canvas);
  e.frame += 1;
  // The band grows before it is used, so it may start with no height: 120 to 120 with both growths
  // at 4 covers rows 116 to 123 on the first call. The clamps also keep y inside the per-row
  // arrays.
  e.band_top = std::max(e.band_top - grow_up, 0);
  e.band_bottom = std::min(e.band_bottom + grow_down, CANVAS_HEIGHT);
  for (std::int32_t y = e.band_top; y < e.band_bottom; ++y) {
    // From force_frame on, each row of the band is started at full width, which bounds the random
    // wait.
    if (e.frame >= force_frame) {
      e.line_started[y] = 1;
      e.line_left[y] = 0;
      e.line_right[y] = CANVAS_WIDTH;
    }
    if (e.line_started[y]) {
      e.line_right[y] = std::min(e.line_right[y] + grow_right, CANVAS_WIDTH);
      e.line_left[y] = std::max(e.line_left[y] - grow_left, 0);
    } else {
      // A row that has not started already works on the fixed span given by the caller; growth
      // begins on the call after its start. A span of 160 to 160 with growth 8 draws nothing until
      // then, and next covers 152 to 167.
      e.line_right[y] = line_right;
      e.line_left[y] = line_left;
      if (host::rand() % chance == 0) e.line_started[y] = 1;
    }
    if (!locked) continue;
    std::uint16_t* row = canvas.row(y);
    for (std::int32_t x = e.line_left[y]; x < e.line_right[y]; ++x) row[x] = step(row[x], y * CANVAS_WIDTH + x);
  }
  if (locked) {
    keep_canvas_copy(canvas);
    unlock_canvas();
  }
  // The calls after force_frame give the late rows time to finish their colour change. With
  // force_frame 60 and 32 extra, the effect ends on call 93; a 5-bit channel moving by 1 needs 31
  // steps.
  if (e.frame > force_frame + last_extra_frame) {
    e.running = 0;
    return 0;
  }
  return 1;
}

// Resets the bookkeeping but draws nothing; the caller goes on to step_line_effect in the same
// call, which counts that as frame 1.
void start_line_effect(CanvasLineEffect& e, std::int32_t step_r, std::int32_t step_g, std::int32_t step_b,
                       std::int32_t band_top, std::int32_t band_bottom) {
  assert(0 <= band_top && band_top <= band_bottom && band_bottom <= CANVAS_HEIGHT);
  e.running = 1;
  std::fill(std::begin(e.line_started), std::end(e.line_started), 0);
  std::fill(std::begin(e.line_left), std::end(e.line_left), 0);
  std::fill(std::begin(e.line_right), std::end(e.line_right), 0);
  e.band_top = band_top;
  e.band_bottom = band_bottom;
  e.frame = 0;
  scale_steps(step_r, step_g, step_b, e.step_r, e.step_g, e.step_b);
}

}  // namespace

bool run_picture_frame(std::uint32_t* last_frame_ms, const PicturePhase* phases, const std::int32_t* phase,
                       double frame_ms) {
  // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
  // 0x10 it gives 32. The loop below spins without sleeping until frame_ms has passed.
  std::uint32_t d = host::time_get_time() - *last_frame_ms;
  while (d < frame_ms) d = host::time_get_time() - *last_frame_ms;
  *last_frame_ms = host::time_get_time();
  poll_input();
  // A phase that returns false only posts the quit message; this frame still runs to its end and
  // the function still returns true.
  if (!phases[*phase]()) host::post_message(g_hwnd, host::WM_QUIT, 0, 0);
  // release_all, on a failed start of a game, leaves no display to present on
  if (g_primary && g_back_buffer) host::blit(g_primary, nullptr, g_back_buffer, nullptr, 0);
  return true;
}

bool load_picture_surface(std::int32_t id, const char* path, std::int32_t width, std::int32_t height) {
  Picture& p = g_pictures[id];
  // An entry that is already loaded is kept as it is, whatever path is passed, so changing the
  // picture under an id needs a release first.
  if (p.loaded) return true;
  // The size must match exactly because later code walks the pixels by the fixed width and height,
  // not by those of the surface.
  if (!load_bitmap_surface(path, &p.surface, true, false) || host::surface_width(p.surface) != width ||
      host::surface_height(p.surface) != height)
    return fail_load(p);
  p.loaded = 1;
  return true;
}

bool load_full_picture(std::int32_t id, const char* path) {
  Picture& p = g_pictures[id];
  if (p.loaded) return true;
  if (!load_picture_surface(id, path, CANVAS_WIDTH, CANVAS_HEIGHT)) return false;
  // Rect 0 is the canvas size and rect 1 the whole screen; draw_canvas goes from source 0 to
  // destination 1, which doubles the picture at 640 x 480.
  p.src_rects[0] = p.dest_rects[0] = CANVAS_RECT;
  p.src_rects[1] = p.dest_rects[1] = host::Rect{0, 0, g_screen_width, g_screen_height};
  // loaded is already 1 at this point, so a failed copy has to go through fail_load, which clears
  // it along with the surface.
  if (!copy_surface_pixels(p, CANVAS_WIDTH, CANVAS_HEIGHT)) return fail_load(p);
  return true;
}

bool fail_picture_load(std::int32_t id) { return fail_load(g_pictures[id]); }

// Releases the ids below count and leaves the higher ones loaded.
void release_pictures(std::int32_t count) {
  for (std::int32_t id = 0; id < count; ++id) release_picture(g_pictures[id]);
}

void release_all_pictures() { release_pictures(PICTURE_COUNT); }

void draw_canvas() {
  const Picture& canvas = g_pictures[PICTURE_CANVAS];
  host::blit(g_back_buffer, &canvas.dest_rects[1], canvas.surface, &canvas.src_rects[0], 0);
}

// Tests for buttons held, not newly pressed, so it stays true on each frame while one is down.
bool choice_button_held() { return (g_actors[0].input & (INPUT_X | INPUT_Z | INPUT_S | INPUT_C)) != 0; }

std::uint32_t min3(std::uint32_t a, std::uint32_t b, std::uint32_t c) { return std::min({a, b, c}); }

// Moves each pixel from its present colour toward picture `to`. `from` is put on the canvas only
// by the starting call, and the steps are fixed then too, but the end test reads speed each time,
// so it must stay the same throughout.
std::int32_t crossfade_canvas(std::int32_t to, std::int32_t from, std::int32_t speed) {
  assert(speed >= 1);
  CanvasCrossfade& e = g_canvas_crossfade;
  host::SurfacePixels canvas;
  if (!e.running) {
    e.running = 1;
    e.calls = 0;
    if (lock_canvas(canvas)) {
      put_on_canvas(canvas, g_pictures[from].pixels);
      keep_canvas_copy(canvas);
      unlock_canvas();
    }
    scale_steps(speed, speed, speed, e.step_r, e.step_g, e.step_b);
  }
  if (lock_canvas(canvas)) {
    const PixelStep<TOWARD> step{display_masks(), deltas_of(e), g_pictures[to].pixels};
    for (std::int32_t y = 0; y < CANVAS_HEIGHT; ++y) {
      std::uint16_t* row = canvas.row(y);
      for (std::int32_t x = 0; x < CANVAS_WIDTH; ++x) row[x] = step(row[x], y * CANVAS_WIDTH + x);
    }
    keep_canvas_copy(canvas);
    unlock_canvas();
  }
  e.calls += 1;
  // One call more than 32 / speed, enough to cross a 5-bit channel: speed 2 ends on call 17, after
  // up to 34 levels. A speed above 32 ends on the first call.
  if (e.calls > 32 / speed) {
    e.running = 0;
    return 0;
  }
  return 1;
}

std::int32_t fade_canvas_lines(std::int32_t brighten, std::int32_t picture, std::int32_t step_r, std::int32_t step_g,
                               std::int32_t step_b, std::int32_t band_top, std::int32_t line_left,
                               std::int32_t band_bottom, std::int32_t line_right, std::int32_t grow_up,
                               std::int32_t grow_left, std::int32_t grow_down, std::int32_t grow_right,
                               std::int32_t chance, std::int32_t force_frame) {
  CanvasLineEffect& e = g_canvas_fade;
  // The colour steps, the starting band and the picture are read only on this first call; the
  // span, growth, chance and force_frame count on each call.
  if (!e.running) {
    host::SurfacePixels canvas;
    // Picture 0 means the fade works on whatever the canvas shows now.
    if (picture != 0 && lock_canvas(canvas)) {
      put_on_canvas(canvas, g_pictures[picture].pixels);
      keep_canvas_copy(canvas);
      unlock_canvas();
    }
    start_line_effect(e, step_r, step_g, step_b, band_top, band_bottom);
  }
  if (brighten)
    return step_line_effect(e, line_left, line_right, grow_up, grow_left, grow_down, grow_right, chance, force_frame,
                            60, PixelStep<BRIGHTER>{display_masks(), deltas_of(e), nullptr});
  return step_line_effect(e, line_left, line_right, grow_up, grow_left, grow_down, grow_right, chance, force_frame, 60,
                          PixelStep<DARKER>{display_masks(), deltas_of(e), nullptr});
}

std::int32_t reveal_canvas_lines(std::int32_t from_white, std::int32_t picture, std::int32_t step_r,
                                 std::int32_t step_g, std::int32_t step_b, std::int32_t band_top,
                                 std::int32_t line_left, std::int32_t band_bottom, std::int32_t line_right,
                                 std::int32_t grow_up, std::int32_t grow_left, std::int32_t grow_down,
                                 std::int32_t grow_right, std::int32_t chance, std::int32_t force_frame) {
  CanvasLineEffect& e = g_canvas_reveal;
  if (!e.running) {
    host::SurfacePixels canvas;
    // Blanks the whole canvas first, so the rows outside the band stay black or white until the
    // band reaches them. Picture 0 skips this and starts from the canvas as it is.
    if (picture != 0 && lock_canvas(canvas)) {
      const DisplayPixelFormat& f = g_pixel_format;
      const auto fill = static_cast<std::uint16_t>(from_white ? f.red_mask | f.green_mask | f.blue_mask : 0);
      for (std::int32_t y = 0; y < CANVAS_HEIGHT; ++y) {
        std::uint16_t* row = canvas.row(y);
        // from white: each pixel OR the three masks, which is white whatever it was
        for (std::int32_t x = 0; x < CANVAS_WIDTH; ++x) row[x] = from_white ? row[x] | fill : 0;
      }
      keep_canvas_copy(canvas);
      unlock_canvas();
    }
    start_line_effect(e, step_r, step_g, step_b, band_top, band_bottom);
  }
  // from black each channel rises to the picture's, from white it sinks to it
  const std::uint16_t* target = g_pictures[picture].pixels;
  if (from_white)
    return step_line_effect(e, line_left, line_right, grow_up, grow_left, grow_down, grow_right, chance, force_frame,
                            32, PixelStep<DOWN_TO>{display_masks(), deltas_of(e), target});
  return step_line_effect(e, line_left, line_right, grow_up, grow_left, grow_down, grow_right, chance, force_frame, 32,
                          PixelStep<UP_TO>{display_masks(), deltas_of(e), target});
}
