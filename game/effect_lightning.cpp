/*
 * Drives bundles of ribbon strips through a start, about 100 ticks of random writhing and an end,
 * with one table entry for each of three variants. Element 0's life is the clock of the whole
 * bundle and sets the colour of all strips. The start resets the ribbon vertices, scatters the
 * ribbons and turns the strips once; the ticks then add random steps to vertices and frames, so
 * the shape builds on the ticks before. A slot that ends or fails to start is marked done and
 * destroyed on the next update.
 */
#include "game/effect_lightning.h"

#include "game/actor.h"
#include "game/effect_build.h"
#include "game/enemies.h"
#include "game/hits.h"
#include "game/resources.h"
#include "host/system/system.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"
#include "platform/sound.h"

namespace {

constexpr int RIBBON_VERTICES = 22;

// ribbons must equal the count given to lightning_build, since the light quads are indexed from
// it.
struct LightningMember {
  std::int32_t base;
  EffectBuild build;
  int ribbons;                 // elements 0 to N - 1; their light quads N to 2N - 1
  int scatter_modulus;         // ribbon scatter: 0.01 × (rand() % modulus) - scatter_offset
  double scatter_offset;
  host::Vector place;          // from the row's actor
  const host::Vector* knight_places;  // rows 1 to 3 under the knight's strikes; nullptr: never
  float reach;
  bool travels;                // (0, 0, -0.05) a tick along its own facing
};

bool set_up_element(EffectSlot& slot, std::int32_t i) { return slot.elements[i].frame->set_position(slot.frame, vec(0, 0, 0)); }

constexpr EffectBuild lightning_build(std::int32_t ribbons) {
  return {2 * ribbons, ribbons, {g_ribbon_tiled, RIBBON_VERTICES, TEXTURE_THUNDER}, {g_quad_half_070, 4, TEXTURE_LIGHT},
          BLEND_ADD, 1, 1, 1, 1, 0, &g_scene_frame, &g_scene_frame, false, set_up_element};
}

// Index 0 is a filler, as row 0 is never a knight's strike. Rows 1 to 3 form an arc with the
// middle one furthest ahead.
constexpr host::Vector CLIMB_KNIGHT_PLACES[4] = {{}, {1, 0.3f, -1}, {0, 0.3f, -2}, {-1, 0.3f, -1}};
constexpr host::Vector BLOW_KNIGHT_PLACES[4] = {{}, {1, 0.3f, -0.5f}, {0, 0.3f, -1.5f}, {-1, 0.3f, -0.5f}};

const LightningMember CLIMB_LIGHT = {EFFECT_CLIMB_LIGHT, lightning_build(10), 10, 60, 0.3, {0, 0.3f, -1.5f},
                                     CLIMB_KNIGHT_PLACES, 1.0f, false};
const LightningMember BLOW_LIGHT = {EFFECT_BLOW_LIGHT, lightning_build(10), 10, 60, 0.3, {0, 0.3f, -1.5f},
                                    BLOW_KNIGHT_PLACES, 1.0f, true};
// The scatter of -5 to 4.99 on x and z matches the reach of 5; the other two members scatter
// within 0.3 and reach 1.
const LightningMember JUDGE_LIGHT = {EFFECT_JUDGE_LIGHT, lightning_build(40), 40, 1000, 5, {0, 0.5f, 0},
                                     nullptr, 5.0f, false};

// The knight's strikes: rows 1 to 3 while an active knight holds enemy slot 1.
bool knight_strikes(std::int32_t row) { return row != 0 && actor_active(1) && g_actors[1].kind == ENEMY_KNIGHT; }

bool strikes(const LightningMember& m, std::int32_t row) { return m.knight_places != nullptr && knight_strikes(row); }

void start_lightning(EffectSlot& slot, const LightningMember& m, std::int32_t row) {
  play_sound(SOUND_THUNDER);
  slot.elements[0].life = 0;
  const Actor& hero = g_actors[0];
  host::Vector c;
  // The camera's place in the hero's frame. Its negative with y dropped points level from camera
  // to hero: a camera at (3, 2, 4) gives the direction (-3, 0, -4).
  g_camera_frame->get_position(hero.frame, c);
  // A strike is placed from the knight in slot 1, not from the row's own actor, which need not be
  // active.
  if (strikes(m, row)) {
    slot.frame->set_position(g_actors[1].frame, m.knight_places[row]);
    slot.frame->set_orientation(g_actors[1].frame, vec(0, 0, 1), vec(0, 1, 0));
  } else {
    slot.frame->set_position(g_actors[row].frame, m.place);
    slot.frame->set_orientation(g_actors[row].frame, vec(0, 0, 1), vec(0, 1, 0));
  }
  for (int i = 0; i < m.ribbons; ++i) {
    EffectElement& e = slot.elements[i];
    // writhe changes the vertices in place, so each start copies the rest shape back. A strip
    // without vertices is passed over.
    if (D3DVERTEX* v = e.strip.vertices)
      for (int k = 0; k < RIBBON_VERTICES; ++k) {
        v[k].x = g_ribbon_corners[k].x;
        v[k].y = g_ribbon_corners[k].y;
        v[k].z = g_ribbon_corners[k].z;
      }
    // Named draws fix their order: r1 goes to z, r2 to x. With modulus 60 the offsets run from
    // -0.3 to 0.29.
    const int r1 = host::rand();
    const int r2 = host::rand();
    e.frame->set_position(slot.frame, vec(0.01 * (r2 % m.scatter_modulus) - m.scatter_offset, 0,
                                          0.01 * (r1 % m.scatter_modulus) - m.scatter_offset));
  }
  // Every strip faces where the camera stood at the start, turned about the vertical only.
  for (int i = 0; i < slot.element_count; ++i)
    slot.elements[i].frame->set_orientation(hero.frame, {-c.x, 0, -c.z}, vec(0, 1, 0));
  slot.state = EFFECT_STATE_RUNNING;
}

// The inner vertices wander a little more each tick, the higher the further; foot and top stay.
void writhe(D3DVERTEX* v) {
  // Vertices 0, 1, 20 and 21 are left out. The x and z steps are -0.02 to 0.019 at k = 2 and -0.19
  // to 0.189 at k = 19; the y steps are about a quarter of that.
  for (int k = 2; k <= 19; ++k) {
    v[k].x = static_cast<float>(v[k].x + (0.001 * (host::rand() % (20 * k)) - 0.01 * k));
    v[k].y = static_cast<float>(v[k].y + (0.001 * (host::rand() % (5 * k)) - 0.0025 * k));
    v[k].z = static_cast<float>(v[k].z + (0.001 * (host::rand() % (20 * k)) - 0.01 * k));
  }
}

void run_lightning(EffectSlot& slot, const LightningMember& m, std::int32_t row) {
  EffectElement* e = slot.elements;
  e[0].life = static_cast<float>(e[0].life + 0.01);
  if (e[0].life > 1.0) {
    slot.state = EFFECT_STATE_DONE;
    return;
  }
  const float l = e[0].life;
  // Asked again on each tick, so the red tint lasts only while the knight is active in slot 1.
  const bool red = strikes(m, row);
  for (int i = 0; i < m.ribbons; ++i) {
    if (red) set_emissive(e[i], 1 - l, 0.8 - l, 0.8 - l);
    else set_emissive(e[i], 0.8 - l, 0.8 - l, 1 - l);
    if (e[i].strip.vertices != nullptr) writhe(e[i].strip.vertices);
    const int r1 = host::rand();
    const int r2 = host::rand();
    // A step of -0.05 to 0.049 from where the ribbon now stands, so the ribbons drift instead of
    // trembling round a fixed point.
    e[i].frame->set_position(e[i].frame, vec(0.001 * (r2 % 100) - 0.05, 0, 0.001 * (r1 % 100) - 0.05));
  }
  for (int i = 0; i < m.ribbons; ++i) {
    set_emissive(e[m.ribbons + i], 1 - l, 0.9 - l, 0.8 - l);
    e[m.ribbons + i].frame->set_position(e[i].frame, vec(0, 0, 0));
  }
  // No hits in the last tenth of the life. Row 0 strikes enemies with the member's reach; the
  // other rows aim at the player with a fixed reach of 1.
  if (l < 0.9 && row == 0) hit_enemies(slot.frame, m.reach, 5.0f, HIT_MAGIC, ELEMENT_THUNDER);
  if (l < 0.9 && row != 0 && actor_active(row)) hit_player(slot.frame, 1.0f, 0.0f, HIT_KNOCK_DOWN, &g_actors[row]);
  // About 5 units over the whole life. The move follows the hit tests, so a hit is judged where
  // the bundle stood before this step.
  if (m.travels) slot.frame->set_position(slot.frame, vec(0, 0, -0.05));
}

void update_lightning(const LightningMember& m, std::int32_t row) {
  const std::int32_t id = m.base + row;
  EffectSlot& slot = g_effect_slots[id];
  // Handled first, so a slot that finishes further down keeps its strips until the next call.
  if (slot.state == EFFECT_STATE_DONE) {
    destroy_effect(id);
    return;
  }
  if (slot.state == EFFECT_STATE_START) {
    // The actor test comes first, so nothing is built when there is neither an actor nor a strike
    // to place it by.
    if ((!actor_active(row) && !strikes(m, row)) || !build_effect(id, m.build)) {
      slot.state = EFFECT_STATE_DONE;
      return;
    }
    start_lightning(slot, m, row);
  }
  if (slot.state == EFFECT_STATE_RUNNING) run_lightning(slot, m, row);
}

}  // namespace

bool build_climb_light(std::int32_t row) { return build_effect(EFFECT_CLIMB_LIGHT + row, CLIMB_LIGHT.build); }
bool build_blow_light(std::int32_t row) { return build_effect(EFFECT_BLOW_LIGHT + row, BLOW_LIGHT.build); }
bool build_judge_light(std::int32_t row) { return build_effect(EFFECT_JUDGE_LIGHT + row, JUDGE_LIGHT.build); }
void update_climb_light(std::int32_t row) { update_lightning(CLIMB_LIGHT, row); }
void update_blow_light(std::int32_t row) { update_lightning(BLOW_LIGHT, row); }
void update_judge_light(std::int32_t row) { update_lightning(JUDGE_LIGHT, row); }
