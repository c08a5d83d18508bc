/*
 * Holds the scene table and the starting values of the shared scene state: the title scene, both
 * clocks at zero and the first-person camera off.
 */
#include "platform/scenes.h"

#include "front/ending_scene.h"
#include "front/event_scene.h"
#include "front/game_over_scene.h"
#include "front/results_scene.h"
#include "front/title_scene.h"
#include "game/game_scene.h"

std::int32_t g_scene = SCENE_TITLE;
// Rows must keep the order of the SCENE_ values, because g_scene is used as the index.
SceneStep g_scene_table[SCENE_COUNT] = {
    title_scene,      // SCENE_TITLE
    game_scene,       // SCENE_GAME
    event_scene,      // SCENE_EVENT
    game_over_scene,  // SCENE_GAME_OVER
    ending_scene,     // SCENE_ENDING
    results_scene,    // SCENE_RESULTS
};
double g_tick_clock = 0.0;
double g_tick_backlog = 0.0;
std::int32_t g_first_person = 0;
