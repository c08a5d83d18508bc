/*
 * Shows damage as up to three textured digits that pop up over an actor. start_damage_number only
 * writes the value into a free slot; the next update places the slot above the actor and runs it
 * for 24 visible ticks. The state is thus both the value and the busy flag, and 0 means free.
 */
#include "game/effect_numbers.h"

#include "game/actor.h"
#include "game/effect_build.h"
#include "game/resources.h"
#include "platform/geometry.h"
#include "platform/scene_frames.h"

namespace {

constexpr int DIGITS = 3;  // element 0 the units, 1 the tens, 2 the hundreds

// Units at x = -0.2, tens at 0, hundreds at 0.2. Set at the build; afterwards only the slot frame
// moves.
bool place_digit(EffectSlot& slot, std::int32_t element) {
  return slot.elements[element].frame->set_position(slot.frame, vec(0.2 * element - 0.2, 0, 0));
}

const EffectBuild NUMBER_BUILD = {DIGITS, DIGITS, {g_quad_half_020, 4, TEXTURE_FIGURE}, {}, BLEND_ADD, 0,
                                  1, 1, 1, 0, &g_scene_frame, &g_scene_frame, true, place_digit};

// Digit d shows the texture's columns d × 0.1 to (d + 1) × 0.1; a hidden digit samples u = 0.
void show_digit(StripVisual& strip, std::int32_t digit, bool shown) {
  if (strip.vertices == nullptr) return;
  const float left = shown ? static_cast<float>(digit * 0.1) : 0.0f;
  const float right = shown ? static_cast<float>((digit + 1) * 0.1) : 0.0f;
  strip.vertices[0].tu = left;
  strip.vertices[1].tu = left;
  strip.vertices[2].tu = right;
  strip.vertices[3].tu = right;
}

// A number ends parked above its actor; with the actor gone (its frame released), above the scene.
void end_number(EffectSlot& slot, const Actor& actor) {
  slot.state = 0;
  slot.elements[0].life = 0;
  if (actor.active != 0) slot.frame->set_position(actor.frame, vec(0, 100, 0));
  else park_slot(slot.frame);
}

void update_number(EffectSlot& slot, const Actor& actor) {
  EffectElement* e = slot.elements;
  if (actor.active == 0) {
    end_number(slot, actor);
    return;
  }
  // Life 0, left by end_number, marks a new number, which is placed from the actor this once. Life
  // then runs 0.06, 0.10 and so on to 0.98; the next step, 1.02, ends it.
  if (e[0].life <= 0.01) {
    e[0].life = 0.02;
    slot.frame->set_position(actor.frame, vec(0, 1.0, 0));
  }
  e[0].life = static_cast<float>(e[0].life + 0.04);
  const float L = e[0].life;
  if (L > 1.0) {
    end_number(slot, actor);
    return;
  }
  set_all_emissive(slot, 2 - 2 * L, 1.5 - 1.5 * L, 1.5 - 3 * L);
  const std::int32_t v = slot.state;
  // For 305 the digits are 5, 0 and 3; the zero shows because the test is on the whole value. From
  // 1000 on, only the last three digits appear.
  show_digit(e[0].strip, v % 10, true);
  show_digit(e[1].strip, v / 10 % 10, v > 9);
  show_digit(e[2].strip, v / 100 % 10, v > 99);
  face_camera(slot.frame);
  // This tick's step, 0.182 at first and -0.094 at the end: the number rises, halts near L = 0.67
  // and sinks a little.
  slot.frame->set_position(slot.frame, vec(0, 0.2 - 0.3 * L, 0));
}

}  // namespace

bool build_damage_numbers(std::int32_t actor) {
  for (std::int32_t k = 0; k < DAMAGE_NUMBERS_PER_ACTOR; ++k)
    if (!build_effect(damage_number_id(actor, k), NUMBER_BUILD)) return false;
  return true;
}

void update_damage_numbers(std::int32_t actor) {
  for (std::int32_t k = 0; k < DAMAGE_NUMBERS_PER_ACTOR; ++k) {
    EffectSlot& slot = g_effect_slots[damage_number_id(actor, k)];
    if (slot.state > 0) update_number(slot, g_actors[actor]);
  }
}

// Expects a value above 0, since 0 marks a free slot. With all five slots busy the number is
// dropped.
void start_damage_number(std::int32_t actor, std::int32_t value) {
  for (std::int32_t k = 0; k < DAMAGE_NUMBERS_PER_ACTOR; ++k) {
    EffectSlot& slot = g_effect_slots[damage_number_id(actor, k)];
    if (slot.state == 0) {
      slot.state = value;
      return;
    }
  }
}
