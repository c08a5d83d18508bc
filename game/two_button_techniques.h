// The two-button techniques of the selected magic book (X and Z held and released together)
// and the hero's item use.
#pragma once

struct Actor;

bool action_double_shock(Actor* actor);
bool action_last_tornado(Actor* actor);
bool action_cross_shock(Actor* actor);
bool action_jail_blaze(Actor* actor);
bool action_dance_blaze(Actor* actor);
bool action_judge_blaze(Actor* actor);
bool action_climb_light(Actor* actor);
bool action_blow_light(Actor* actor);
bool action_judge_light(Actor* actor);
bool action_use_item(Actor* actor);
