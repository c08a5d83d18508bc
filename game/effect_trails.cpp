/*
 * Draws a ribbon of light behind the hero's swords by storing past blade and hand positions in a
 * strip's vertices, even ones for the blade and odd ones for the hand. A slot goes from idle to
 * start when the hero's action reaches the attack range, then runs, fades and falls idle again.
 * While it runs or fades, an update moves the positions two vertices back, samples a new pair at
 * the head and smooths the blade side there. The ribbons must be built before the first update,
 * which reads elements[0].
 */
#include "game/effect_trails.h"

#include "game/actor.h"
#include "game/effect_build.h"
#include "game/game_objects.h"
#include "game/hits.h"
#include "game/new_game.h"
#include "game/resources.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"

namespace {

// Eleven blade and hand pairs. The count must stay even, and above 8 because smooth_head reads
// vertex 8.
constexpr std::int32_t TRAIL_VERTICES = 22;
constexpr std::int32_t FIRST_ATTACK_ACTION = 10;  // every hero attack action is 10 or more
// The shared states are 0, 1, 2 and 100; 3 is the trail's own addition.
constexpr int TRAIL_STATE_FADING = 3;

struct Tint {
  float red, green, blue;
};
// By ELEMENT_ id: the colour at the start and the fade's base colour.
constexpr Tint START_TINTS[] = {{1.0f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.6f}, {1.0f, 0.9f, 0.6f}, {0.6f, 0.6f, 1.0f}, {0.6f, 1.0f, 0.8f}};
constexpr Tint FADE_TINTS[] = {{0.6f, 0.6f, 1.0f}, {0.6f, 0.6f, 0.6f}, {0.6f, 0.9f, 0.6f}, {0.6f, 0.6f, 1.0f}, {0.6f, 0.6f, 0.8f}};

const EffectBuild TRAIL_BUILD = {1, 1, {g_ribbon_stretched, TRAIL_VERTICES, TEXTURE_SWORD}, {}, BLEND_ADD, 1,
                                 1, 1, 1, 0, &g_scene_frame, nullptr, true, nullptr};

// The element of the sword in that hand; any other value tints as no element.
std::int32_t trail_element(std::int32_t hand) {
  const std::int32_t row = hand == 0 ? g_item_data.right_sword : g_item_data.left_sword;
  if (row < 0 || row >= SWORD_TABLE_ROWS) return ELEMENT_NONE;
  const std::int32_t element = g_sword_table[row].element;
  // The result indexes both tint tables directly, so an id outside the range becomes ELEMENT_NONE,
  // and a new element needs a row in each table.
  return element >= ELEMENT_NONE && element <= ELEMENT_HOLY ? element : ELEMENT_NONE;
}

// A point of `frame`'s space in the scene root's (which carries no transform of its own).
void point_in_scene(const host::Frame* frame, float x, float y, float z, D3DVERTEX& out) {
  host::Matrix m;
  frame->get_world_transform(m);
  // Points are row vectors with the translation in row 3, so (0, 0, 0) gives the frame's own
  // origin.
  out.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
  out.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
  out.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
}

// The blade point (0, 0, -0.4) of the hand's sword into vertex 0, the hand into vertex 1.
void sample_blade(D3DVERTEX* v, std::int32_t hand) {
  const Actor& hero = g_actors[0];
  point_in_scene(hand == 0 ? hero.right_weapon_frame : hero.left_weapon_frame, 0, 0, -0.4f, v[0]);
  point_in_scene(hand == 0 ? g_right_hand_frame : g_left_hand_frame, 0, 0, 0, v[1]);
}

// Copies the coordinates only. Texture coordinates stay with their place in the strip, so the
// texture does not travel along with the positions.
void set_position(D3DVERTEX& v, const D3DVERTEX& from) {
  v.x = from.x;
  v.y = from.y;
  v.z = from.z;
}

// The blade side near the head follows a curve from vertex 0 through vertex 4 to vertex 8.
void smooth_head(D3DVERTEX* v) {
  // Copies, because vertex 4 is both a control point and one of the points overwritten below.
  const D3DVERTEX p = v[0], q = v[4], r = v[8];
  constexpr struct {
    double o;
    int vertex;
  } POINTS[] = {{0.25, 2}, {0.75, 6}, {0.5, 4}};
  for (const auto& point : POINTS) {
    // The three weights add up to 1 for any o, so the curve does not drift: at o = 0.5 they are
    // 0.125, 0.75 and 0.125.
    const double o = point.o, a = (1 - o) * (1 - o) * (1 - o), b = 3 * o * (1 - o), c = o * o * o;
    v[point.vertex].x = static_cast<float>(a * p.x + b * q.x + c * r.x);
    v[point.vertex].y = static_cast<float>(a * p.y + b * q.y + c * r.y);
    v[point.vertex].z = static_cast<float>(a * p.z + b * q.z + c * r.z);
  }
}

void start_trail(EffectSlot& slot, std::int32_t hand) {
  EffectElement& e = slot.elements[0];
  slot.state = EFFECT_STATE_RUNNING;
  const Tint& tint = START_TINTS[trail_element(hand)];
  set_emissive(e, tint.red, tint.green, tint.blue);
  D3DVERTEX* v = e.strip.vertices;
  if (v == nullptr) return;
  sample_blade(v, hand);
  // Every pair starts at the current sample, so the ribbon has no length yet and does not stretch
  // from where the last one ended.
  for (std::int32_t i = 2; i < TRAIL_VERTICES; ++i) set_position(v[i], v[i % 2]);
}

void run_trail(EffectSlot& slot, std::int32_t hand) {
  EffectElement& e = slot.elements[0];
  // The vertices hold scene coordinates, so the slot frame has to stay at the scene's origin.
  slot.frame->set_position(g_scene_frame, vec(0, 0, 0));
  if (slot.state == EFFECT_STATE_RUNNING && g_actors[0].action < FIRST_ATTACK_ACTION) {
    slot.state = TRAIL_STATE_FADING;
    e.life = 0;
    return;
  }
  if (D3DVERTEX* v = e.strip.vertices) {
    // Runs from the tail to the head so that each position is read before it is overwritten.
    for (std::int32_t i = TRAIL_VERTICES - 1; i >= 2; --i) set_position(v[i], v[i - 2]);
    sample_blade(v, hand);
    smooth_head(v);
  }
  if (slot.state != TRAIL_STATE_FADING) return;
  // About twenty updates take the life past 1. A base colour of (0.6, 0.6, 1.0) is down to (0.1,
  // 0.1, 0.5) at L = 0.5, so blue fades last.
  e.life = static_cast<float>(e.life + 0.05);
  const float L = e.life;
  if (L > 1.0) {
    slot.state = EFFECT_STATE_IDLE;
    e.life = 0;
    return;
  }
  const Tint& fade = FADE_TINTS[trail_element(hand)];
  set_emissive(e, fade.red - L, fade.green - L, fade.blue - L);
}

// Finished from outside: idle again, the ribbon out of sight.
void hide_trail(EffectSlot& slot) {
  slot.state = EFFECT_STATE_IDLE;
  if (D3DVERTEX* v = slot.elements[0].strip.vertices)
    for (std::int32_t i = 0; i < TRAIL_VERTICES; ++i) v[i].x = v[i].y = v[i].z = 100;
}

}  // namespace

bool build_sword_trail(std::int32_t hand) { return build_effect(EFFECT_SWORD_TRAIL + hand, TRAIL_BUILD); }

void update_sword_trails(std::int32_t hand) {
  EffectSlot& slot = g_effect_slots[EFFECT_SWORD_TRAIL + hand];
  switch (slot.state) {
    case EFFECT_STATE_IDLE:
      // Only an idle slot looks for an attack; one that begins during a fade gets its ribbon once
      // the fade is over, if it still lasts.
      if (g_actors[0].action >= FIRST_ATTACK_ACTION) {
        slot.state = EFFECT_STATE_START;
        slot.elements[0].life = 0;
      }
      break;
    case EFFECT_STATE_START: start_trail(slot, hand); break;
    case EFFECT_STATE_RUNNING:
    case TRAIL_STATE_FADING: run_trail(slot, hand); break;
    case EFFECT_STATE_DONE: hide_trail(slot); break;
  }
}
