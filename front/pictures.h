// The picture store of the 2D scenes (title, game over, ending, results), the frame step they
// share, and the canvas: a 320 x 240 picture stretched over the back buffer every frame, with
// three transitions that rework its pixels in the display's 16-bit format.
#pragma once

#include <cstdint>

#include "host/surface/surface.h"

// One picture of the store.
struct Picture {
  host::Surface* surface;   // owned; nullptr while not loaded
  std::uint16_t* pixels;    // owned copy of the pixels, rows packed; nullptr for pictures only blitted
  host::Rect dest_rects[4];  // at load: 0 = the canvas (320 x 240), 1 = the whole screen
  host::Rect src_rects[4];
  std::int32_t loaded;      // 1 once loaded, 0 after release
};

constexpr int PICTURE_COUNT = 20;
extern Picture g_pictures[PICTURE_COUNT];

enum : std::int32_t { PICTURE_CANVAS = 0 };  // record 0 of every 2D scene

constexpr std::int32_t CANVAS_WIDTH = 320;
constexpr std::int32_t CANVAS_HEIGHT = 240;
constexpr std::int32_t CANVAS_PIXELS = CANVAS_WIDTH * CANVAS_HEIGHT;

// A phase of a 2D scene: false when the scene has failed (the program then ends).
using PicturePhase = bool (*)();
enum : std::int32_t { PICTURE_PHASE_LOAD = 0, PICTURE_PHASE_RUN = 1 };

constexpr double PICTURE_FRAME_MS = 16.67;  // title, game over, results
constexpr double ENDING_FRAME_MS = 33.33;

// The state of crossfade_canvas.
struct CanvasCrossfade {
  std::int32_t running;  // 1 from the first call to the finishing one
  std::int32_t calls;    // calls since the first
  std::int32_t step_r, step_g, step_b;
};
extern CanvasCrossfade g_canvas_crossfade;

// The state of one line transition: a band of rows growing up and down, each row with a span
// growing left and right once the row has started.
struct CanvasLineEffect {
  std::int32_t running;
  std::int32_t frame;        // calls since the first, the first counting as 1
  std::int32_t band_top;     // first row of the band
  std::int32_t band_bottom;  // the row after the band
  std::int32_t step_r, step_g, step_b;
  std::int32_t line_started[CANVAS_HEIGHT];
  std::int32_t line_left[CANVAS_HEIGHT];   // first column of the row's span
  std::int32_t line_right[CANVAS_HEIGHT];  // the column after the span
};
extern CanvasLineEffect g_canvas_fade;    // fade_canvas_lines
extern CanvasLineEffect g_canvas_reveal;  // reveal_canvas_lines

// One frame of a 2D scene: waits until frame_ms have passed since *last_frame_ms, polls the
// input, runs the phase (a failure posts the quit message) and presents. Always true.
bool run_picture_frame(std::uint32_t* last_frame_ms, const PicturePhase* phases, const std::int32_t* phase,
                       double frame_ms);

// A full record: the surface keyed on its top-left pixel, the rectangles and the pixel copy.
// A loaded record is skipped. False after the "Failed to ReadBmp" box.
bool load_full_picture(std::int32_t id, const char* path);
// Only the surface, keyed on its top-left pixel, which must be width x height; marked loaded.
bool load_picture_surface(std::int32_t id, const char* path, std::int32_t width, std::int32_t height);
bool fail_picture_load(std::int32_t id);    // releases the record, shows "Failed to ReadBmp"; false
void release_pictures(std::int32_t count);  // records 0 up to count
void release_all_pictures();                // all 20; safe again and again
void draw_canvas();                         // the canvas stretched over the whole back buffer
bool choice_button_held();                  // X, Z, S or C in the hero's input word (held, not only new)

std::uint32_t min3(std::uint32_t a, std::uint32_t b, std::uint32_t c);

// Each returns 1 while running and 0 on the finishing call; the next call starts a new run.
std::int32_t crossfade_canvas(std::int32_t to, std::int32_t from, std::int32_t speed);
std::int32_t fade_canvas_lines(std::int32_t brighten, std::int32_t picture, std::int32_t step_r, std::int32_t step_g,
                               std::int32_t step_b, std::int32_t band_top, std::int32_t line_left,
                               std::int32_t band_bottom, std::int32_t line_right, std::int32_t grow_up,
                               std::int32_t grow_left, std::int32_t grow_down, std::int32_t grow_right,
                               std::int32_t chance, std::int32_t force_frame);
std::int32_t reveal_canvas_lines(std::int32_t from_white, std::int32_t picture, std::int32_t step_r,
                                 std::int32_t step_g, std::int32_t step_b, std::int32_t band_top,
                                 std::int32_t line_left, std::int32_t band_bottom, std::int32_t line_right,
                                 std::int32_t grow_up, std::int32_t grow_left, std::int32_t grow_down,
                                 std::int32_t grow_right, std::int32_t chance, std::int32_t force_frame);
