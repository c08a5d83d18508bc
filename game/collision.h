// Map collision of the actors: walls slid along, the ground found under them, jumps and falls
// advanced, and overlapping actors pushed apart; the point tests are shared with the camera.
#pragma once

#include "platform/d3d_types.h"

struct Actor;
struct FaceSet;

void collide_actor_with_map(Actor* actor, FaceSet* faces);  // walls, ground, vertical motion, frame placed
void push_out_of_walls(Actor* actor, FaceSet* faces);
void find_ground(Actor* actor, FaceSet* faces);             // none found keeps ground_point
void update_vertical_motion(Actor* actor);                  // the flight's parabola; a landing ends it

// P inside triangle V1 V2 V3 seen along N (edges included).
bool point_in_face(float px, float py, float pz, float v1x, float v1y, float v1z, float v2x, float v2y,
                   float v2z, float v3x, float v3y, float v3z, float nx, float ny, float nz);
// (px, pz) inside the triangle's XZ projection (edges included); a triangle of no area holds nothing.
bool point_in_triangle_xz(float v1x, float v1z, float v2x, float v2z, float v3x, float v3z, float px, float pz);
D3DVECTOR* subtract_vectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b);  // a - b
D3DVECTOR* cross_vectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b);     // a × b

void separate_actors();  // pushes every overlapping pair of active actors apart

// The wall slide and floor search that the actors and the follow camera share. The slide pushes
// position to `reach` in front of each wall it moves into (a standing point moves into every
// wall), testing the projected point lifted by `lift`; the list is scanned at most twice.
void slide_out_of_walls(D3DVECTOR& position, const D3DVECTOR& prev_position, const FaceSet& faces,
                        double reach, double lift);
// The height of the highest floor plane under (x, z) at most `reach` above y, the first of equal
// gaps; false when no floor qualifies.
bool find_floor_under(const FaceSet& faces, const D3DVECTOR& position, double reach, float& height);
