// What each room holds: its pickups, until collected, and its enemies, while the room has not
// been cleared as often as the difficulty allows.
#pragma once

// Fills the room of g_room_cell that room entry has just loaded and where it placed the hero.
void spawn_room_contents();
