/*
 * Keeps an actor inside the map and apart from the other actors. A map step has a fixed order: the
 * walls shift x and z, the floor is looked up under the shifted point, the flight formula sets y
 * against that floor, and the scene frame takes the result. What carries over between ticks lives
 * in the actor: ground_point, base_height, air_time and rise_speed. separate_actors works on its
 * own over g_actors and changes positions without placing frames.
 */
#include "game/collision.h"

#include <cmath>

#include "game/actions.h"
#include "game/actor.h"
#include "game/effects.h"
#include "game/maps.h"
#include "game/resources.h"
#include "platform/scene_frames.h"
#include "platform/sound.h"

namespace {

constexpr double GROUND_STEP_UP = 1.0;     // a floor this far above the feet is still climbed
constexpr double FLIGHT_TIME_STEP = 0.04;  // air_time per tick
constexpr double HARD_LANDING_SPEED = -2.0;
// Start value of the smallest-gap search, so a floor 10000 or more below the search limit is not
// found.
constexpr float NO_GAP = 10000.0f;

float length(const D3DVECTOR& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float dot(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

void slide_out_of_walls(D3DVECTOR& position, const D3DVECTOR& prev_position, const FaceSet& faces,
                        double reach, double lift) {
  // A push can carry the point into a wall already passed, so the first push sends the scan back
  // to the start. Later pushes do not, which bounds the work in a corner where two walls push
  // against each other.
  bool restarted = false;
  for (int i = 0; i < faces.wall_count; ++i) {
    const host::Face* face = faces.walls[i];
    D3DVECTOR move;
    subtract_vectors(&move, &position, &prev_position);
    const float move_length = length(move);

    // Dropping y treats a leaning wall as an upright plane through its first corner, so the push
    // stays horizontal. n may then be shorter than 1, hence the divisions by n_length below.
    D3DVECTOR n = face->get_normal();
    const float unit = length(n);
    n.x /= unit;
    n.y = 0;
    n.z /= unit;

    // Standing still gives no direction: it counts as moving into every wall, so whatever stands
    // within reach of a wall is still kept out of it.
    if (move_length != 0) {
      const float mx = move.x / move_length;
      const float mz = move.z / move_length;
      if (!(mx * n.x + mz * n.z < 0)) continue;
    }

    const D3DVECTOR* v = face->positions();
    const float n_length = length(n);
    const float e = dot(n, position) - dot(n, v[0]);
    // The distance is taken without its sign, so a point just behind the wall is brought back to
    // the front: with reach 0.5 and a wall at x = 0 facing +x, both 0.2 and -0.2 end at 0.5. A
    // vertical normal has become zero here, and 0/0 fails the negated comparison, which skips the
    // face.
    if (!(std::fabs(e) / n_length < reach)) continue;

    const float k = e / (n_length * n_length);
    const D3DVECTOR p = {position.x - k * n.x, position.y - k * n.y, position.z - k * n.z};
    if (!point_in_face(p.x, p.y + lift, p.z, v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y,
                       v[2].z, n.x, n.y, n.z))
      continue;

    position.x = p.x + reach * n.x / n_length;
    position.z = p.z + reach * n.z / n_length;
    if (!restarted) {
      restarted = true;
      i = -1;
    }
  }
}

bool find_floor_under(const FaceSet& faces, const D3DVECTOR& position, double reach, float& height) {
  const float x = position.x;
  const float y = position.y;
  const float z = position.z;
  float best_gap = NO_GAP;
  bool found = false;
  for (int i = 0; i < faces.floor_count; ++i) {
    const host::Face* face = faces.floors[i];
    const D3DVECTOR* v = face->positions();
    if (!point_in_triangle_xz(v[0].x, v[0].z, v[1].x, v[1].z, v[2].x, v[2].z, x, z)) continue;
    const D3DVECTOR n = face->get_normal();
    const float h = ((v[0].x - x) * n.x + (v[0].z - z) * n.z + v[0].y * n.y) / n.y;
    if (h > y + reach) continue;
    // With y = 2 and reach 1, floors at 0 and 2.5 leave gaps of 3 and 0.5, so 2.5 wins; one at 3.5
    // was already passed over.
    const float gap = y + reach - h;
    if (gap < best_gap) {
      best_gap = gap;
      height = h;
      found = true;
    }
  }
  return found;
}

void collide_actor_with_map(Actor* actor, FaceSet* faces) {
  push_out_of_walls(actor, faces);
  find_ground(actor, faces);
  update_vertical_motion(actor);
  actor->frame->set_position(g_scene_frame, actor->position);
}

void push_out_of_walls(Actor* actor, FaceSet* faces) {
  // The radius is also the lift: a wall that ends lower than one radius above the actor's position
  // does not stop it.
  slide_out_of_walls(actor->position, actor->previous_position, *faces, actor->radius, actor->radius);
}

void find_ground(Actor* actor, FaceSet* faces) {
  float height;
  if (find_floor_under(*faces, actor->position, GROUND_STEP_UP, height))
    actor->ground_point = {actor->position.x, height, actor->position.z};
}

void update_vertical_motion(Actor* actor) {
  actor->air_time += FLIGHT_TIME_STEP;
  const float t = actor->air_time;
  // Height comes from the whole flight since base_height, not from a sum of steps. Standing is a
  // tiny fall repeated: with gravity 10 and no rise, one tick sinks 10 * 0.04 * 0.04 / 2 = 0.008,
  // and the landing below undoes it at speed -0.4, too slow for dust.
  const float y = t * actor->rise_speed - t * (t * actor->gravity) * 0.5 + actor->base_height;
  actor->position.y = y;
  if (y > actor->ground_point.y) return;

  if (actor->rise_speed - t * actor->gravity < HARD_LANDING_SPEED) {
    g_effect_slots[EFFECT_DUST + actor->slot].state = EFFECT_STATE_START;
    if (actor->action == ACTION_LAUNCHED) play_sound(SOUND_DOWN);
  }
  actor->position.y = actor->ground_point.y;
  actor->base_height = actor->ground_point.y;
  actor->air_time = 0;
  actor->rise_speed = 0;
}

bool point_in_face(float px, float py, float pz, float v1x, float v1y, float v1z, float v2x, float v2y,
                   float v2z, float v3x, float v3y, float v3z, float nx, float ny, float nz) {
  const D3DVECTOR p = {px, py, pz};
  const D3DVECTOR n = {nx, ny, nz};
  const D3DVECTOR corners[3] = {{v1x, v1y, v1z}, {v2x, v2y, v2z}, {v3x, v3y, v3z}};
  for (int i = 0; i < 3; ++i) {
    const D3DVECTOR& start = corners[i];
    const D3DVECTOR& end = corners[(i + 1) % 3];
    D3DVECTOR edge, to_point, side;
    subtract_vectors(&edge, &end, &start);
    subtract_vectors(&to_point, &p, &end);
    cross_vectors(&side, &edge, &to_point);
    // Each side product must point along n, so the corners have to run counterclockwise about n;
    // wound the other way, inner points are refused. Only the sign counts, so n need not have unit
    // length.
    if (dot(n, side) < 0) return false;
  }
  return true;
}

bool point_in_triangle_xz(float v1x, float v1z, float v2x, float v2z, float v3x, float v3z, float px, float pz) {
  struct Corner {
    float x, z;
  };
  const Corner v[3] = {{v1x, v1z}, {v2x, v2z}, {v3x, v3z}};
  // Solve P - Q0 = s (Q1 - Q0) + u (Q2 - Q0), with u taken back from the x row, so the pivot
  // needs both a determinant and an x extent along its second edge.
  for (int first = 0; first < 3; ++first) {
    const Corner& q0 = v[first];
    const Corner& q1 = v[(first + 1) % 3];
    const Corner& q2 = v[(first + 2) % 3];
    const float ax = q1.x - q0.x, az = q1.z - q0.z;
    const float bx = q2.x - q0.x, bz = q2.z - q0.z;
    const float det = ax * bz - az * bx;
    // For (0,0), (4,0), (0,4) the first corner has bx = 0 and is passed over; the second gives
    // point (1,1) s = 0.25 and u = 0.5, inside.
    if (det == 0 || bx == 0) continue;
    const float dx = px - q0.x, dz = pz - q0.z;
    const float s = (dx * bz - dz * bx) / det;
    const float u = (dx - s * ax) / bx;
    return s >= 0 && u >= 0 && s + u <= 1;
  }
  return false;
}

D3DVECTOR* subtract_vectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b) {
  *out = {a->x - b->x, a->y - b->y, a->z - b->z};
  return out;
}

D3DVECTOR* cross_vectors(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b) {
  *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
  return out;
}

void separate_actors() {
  for (int i = 0; i < ACTOR_COUNT; ++i) {
    Actor& a = g_actors[i];
    if (!a.active) continue;
    // Directions for this actor are measured from where its turn began, while the pushes add up in
    // a.position.
    const D3DVECTOR start = a.position;
    for (int j = 0; j < ACTOR_COUNT; ++j) {
      Actor& b = g_actors[j];
      if (j == i || !b.active) continue;
      D3DVECTOR d;
      subtract_vectors(&d, &start, &b.position);
      const float distance = length(d);
      const float reach = a.radius + b.radius;
      // Two actors on the same point have no direction to part in: they stay.
      if (!(distance < reach) || distance == 0) continue;
      // Both actors move by the full overlap: radii of 1 at distance 1.5 give k = 0.5 and leave
      // them 2.5 apart, so the pair's second visit normally finds nothing to do.
      const float k = reach - distance;
      const D3DVECTOR push = {k * (d.x / distance), k * (d.y / distance), k * (d.z / distance)};
      a.position = {a.position.x + push.x, a.position.y + push.y, a.position.z + push.z};
      b.position = {b.position.x - push.x, b.position.y - push.y, b.position.z - push.z};
    }
  }
}
