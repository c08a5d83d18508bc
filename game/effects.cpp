/*
 * Defines the effect slots, zeroed at start, so each begins idle and unbuilt.
 */
#include "game/effects.h"

EffectSlot g_effect_slots[EFFECT_SLOT_COUNT];
