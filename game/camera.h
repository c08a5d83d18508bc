// The follow camera: drawn toward the hero, held at a distance and a height, kept off the walls
// of the room's camera mesh and on its floor, orbited with A and D, frozen while S is held; or
// at the hero's head in first person.
#pragma once

#include "platform/d3d_types.h"

struct FaceSet;

struct CameraState {
  float position[3];       // the follow camera after this tick, scene-root space
  float prev_position[3];  // position at the start of this tick's update
  float min_distance;      // least distance to the hero's position
  float min_height;        // least height above the hero's y
  float floor_point[3];    // where a camera floor was last found; only y is used
};

constexpr int HEAD_HISTORY_LENGTH = 4;

extern CameraState g_camera;
extern D3DVECTOR g_head_history[HEAD_HISTORY_LENGTH];  // the hero's head positions, newest first

// One camera step; the game passes g_camera and g_camera_faces.
void update_camera(CameraState* camera, FaceSet* faces);
// Pushes the camera out of the walls it moves into, at most two scans of the wall list.
void slide_camera_along_walls(CameraState* camera, FaceSet* faces);
// The highest floor under the camera at most 0.2 above it sets floor_point; none leaves it.
void find_camera_floor(CameraState* camera, FaceSet* faces);
