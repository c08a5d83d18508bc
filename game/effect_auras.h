// The glowing shapes around an actor: the hero's charge aura with its technique flash and the
// knight's red aura (resident, rows 0 and 1 of four), the invincibility aura and the stun ring.
#pragma once

#include <cstdint>

extern std::int32_t g_aura_angle[2];              // degrees, rows 0 and 1
extern std::int32_t g_aura_shrinking[2];          // 1 while a row's size pulse shrinks
extern std::int32_t g_invincible_aura_angle[4];   // per actor; 0 when the aura is destroyed
extern std::int32_t g_stun_ring_angle;            // shared by the four rings; never reset

bool build_aura(std::int32_t row);  // resident
bool build_invincible_aura(std::int32_t actor);
bool build_stun_ring(std::int32_t actor);
void update_aura(std::int32_t row);               // rows 0 and 1 only
void update_invincible_aura(std::int32_t actor);  // active actors only
void update_stun_ring(std::int32_t actor);        // active actors only
