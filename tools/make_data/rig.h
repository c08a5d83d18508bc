// The body every character is built on: a frame per bone, boxes on the bones, and poses given
// as bone angles. Characters face −z with their feet at the origin; the hero is about two
// units tall. The hands' −z is the blade's direction, so a sword held in a hand reaches its tip
// at (0, 0, −length) of the hand.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tools/make_data/model.h"

namespace make_data {

// Bones in the file's order: a depth-first walk that names children before their parents
// puts the head first, the right hand second and the left hand fifth.
enum Bone { HIPS, CHEST, HEAD, ARM_R, HAND_R, BACK, ARM_L, HAND_L, LEG_R, LEG_L, BONE_COUNT };

struct BoneAngles {
  double pitch = 0, yaw = 0, roll = 0;  // degrees; roll, then pitch, then yaw
};

// A stance of the body (hips, chest, head and legs) and one of each arm.
struct Stance {
  Vec3 hips_offset;
  BoneAngles hips, chest, head, leg_r, leg_l;
};

struct ArmPose {
  BoneAngles arm, hand;  // for the right arm; the left arm takes its mirror image
};

// One key of a timeline: the body's stance, the pose of each arm, and a turn of the whole body
// about its vertical axis.
struct Key {
  int time;
  int stance;
  int right_arm, left_arm;
  double turn = 0;
};

using Timeline = std::vector<Key>;

enum WeaponId { WEAPON_NONE, WEAPON_SWORD, WEAPON_SCYTHE, WEAPON_AXE, WEAPON_SHIELD, WEAPON_SPEAR, WEAPON_CLAWS };

// How one character looks: its size, colours and what it holds.
struct Build {
  std::string name;       // prefix of its frame names
  double scale = 1;
  Rgba skin, body, limbs, accent, eyes;
  bool head = true;
  bool horns = false;
  bool hood = false;
  WeaponId right_weapon = WEAPON_NONE, left_weapon = WEAPON_NONE;
  std::string right_weapon_mesh, left_weapon_mesh;  // names of the held weapons' meshes, "" unnamed
};

// The frame tree of a character, its bones named build.name + "_" + bone. A shadow copy gets
// one dark, half-transparent material everywhere.
std::unique_ptr<Frame> build_character(const Build& build, bool shadow);

// The rest pose of a bone (its position in its parent) for a build.
Pose rest_pose(Bone bone, double scale);
// The local pose of a bone at a key.
Pose bone_pose(Bone bone, const Key& key, double scale);

// The animation of a character's bones over a timeline.
std::vector<FrameTrack> character_tracks(const std::string& name, const Timeline& timeline, double scale);

extern const Timeline HERO_TIMELINE;
extern const Timeline ENEMY_TIMELINE;
extern const Timeline STILL_TIMELINE;  // characters standing in the events

}  // namespace make_data
