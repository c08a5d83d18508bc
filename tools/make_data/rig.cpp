#include "tools/make_data/rig.h"

#include <algorithm>

#include "tools/make_data/shapes.h"

namespace make_data {

namespace {

constexpr Vec3 X_AXIS{1, 0, 0}, Y_AXIS{0, 1, 0}, Z_AXIS{0, 0, 1};

enum StanceId {
  STAND, BREATHE, WALK_A, WALK_B, RUN_A, RUN_B, LEAN_BACK, BEND, FALL_BACK, AIRBORNE, LIE_BACK, KNEEL,
  FALL_FORWARD, LIE_FRONT, DAZED_A, DAZED_B, LUNGE, LUNGE_DEEP, CROUCH, JUMP,
};

// Positive pitch swings a leg or an arm forward (toward −z) and tips the chest back.
constexpr Stance STANCES[] = {
    /* STAND */ {},
    /* BREATHE */ {{0, -0.02, 0}, {}, {2, 0, 0}, {}, {}, {}},
    /* WALK_A */ {{0, -0.02, 0}, {}, {-4, 0, 0}, {}, {25, 0, 0}, {-25, 0, 0}},
    /* WALK_B */ {{0, -0.02, 0}, {}, {-4, 0, 0}, {}, {-25, 0, 0}, {25, 0, 0}},
    /* RUN_A */ {{0, -0.05, 0}, {}, {-15, 0, 0}, {}, {45, 0, 0}, {-40, 0, 0}},
    /* RUN_B */ {{0, -0.05, 0}, {}, {-15, 0, 0}, {}, {-40, 0, 0}, {45, 0, 0}},
    /* LEAN_BACK */ {{0, 0, 0.05}, {}, {20, 0, 0}, {15, 0, 0}, {}, {}},
    /* BEND */ {{0, -0.05, 0}, {}, {-35, 0, 0}, {-10, 0, 0}, {10, 0, 0}, {10, 0, 0}},
    /* FALL_BACK */ {{0, -0.2, 0.2}, {40, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 0}, {10, 0, 0}},
    /* AIRBORNE */ {{0, 0.3, 0.1}, {30, 0, 0}, {10, 0, 0}, {15, 0, 0}, {25, 0, 0}, {10, 0, 0}},
    /* LIE_BACK */ {{0, -0.72, 0.6}, {85, 0, 0}, {}, {5, 0, 0}, {5, 0, 0}, {-5, 0, 0}},
    /* KNEEL */ {{0, -0.35, 0}, {}, {-20, 0, 0}, {}, {60, 0, 0}, {-10, 0, 0}},
    /* FALL_FORWARD */ {{0, -0.2, -0.2}, {-40, 0, 0}, {-10, 0, 0}, {}, {-10, 0, 0}, {-20, 0, 0}},
    /* LIE_FRONT */ {{0, -0.77, -0.6}, {-85, 0, 0}, {}, {20, 0, 0}, {-5, 0, 0}, {5, 0, 0}},
    /* DAZED_A */ {{0, -0.03, 0}, {}, {-10, 0, 5}, {10, 0, 15}, {}, {}},
    /* DAZED_B */ {{0, -0.03, 0}, {}, {-10, 0, -5}, {10, 0, -15}, {}, {}},
    /* LUNGE */ {{0, -0.06, -0.1}, {}, {-12, 0, 0}, {}, {30, 0, 0}, {-30, 0, 0}},
    /* LUNGE_DEEP */ {{0, -0.1, -0.18}, {}, {-22, 0, 0}, {}, {38, 0, 0}, {-35, 0, 0}},
    /* CROUCH */ {{0, -0.17, 0}, {}, {-15, 0, 0}, {}, {35, 0, 0}, {35, 0, 0}},
    /* JUMP */ {{0, 0.35, 0}, {}, {5, 0, 0}, {}, {20, 0, 0}, {-10, 0, 0}},
};

enum ArmPoseId {
  GUARD, HANG, WIND_OUT, SLASH_OUT, SLASH_MID, SLASH_IN, FOLLOW_IN, WIND_HIGH, FOLLOW_LOW, RAISED, CUT_MID, CUT_LOW,
  THRUST_BACK, THRUST, LOW_BACK, RISE_LOW, RISE_MID, RISE_HIGH, SPREAD, SPIN_FRONT, SPIN_BACK, SKY, CROSS_HIGH,
  CROSS_LOW, DAZED, FLAIL, SPRAWL, THRUST_SHORT,
};

// Right-arm poses. The hand's pitch is mostly the arm's taken back, so that the blade points
// ahead whatever the arm does; positive yaw turns the blade to the hero's right (outward).
constexpr ArmPose ARM_POSES[] = {
    /* GUARD */ {{35, 10, 0}, {-45, 0, 0}},
    /* HANG */ {{5, 0, 0}, {-60, 0, 0}},
    /* WIND_OUT */ {{70, 75, 0}, {-70, 0, 0}},
    /* SLASH_OUT */ {{65, 25, 0}, {-65, 0, 0}},
    /* SLASH_MID */ {{65, 0, 0}, {-65, 0, 0}},
    /* SLASH_IN */ {{65, -25, 0}, {-65, 0, 0}},
    /* FOLLOW_IN */ {{60, -75, 0}, {-60, 0, 0}},
    /* WIND_HIGH */ {{110, 70, 0}, {-80, 0, 0}},
    /* FOLLOW_LOW */ {{30, -60, 0}, {-60, 0, 0}},
    /* RAISED */ {{165, 0, 0}, {0, 0, 0}},
    /* CUT_MID */ {{80, 0, 0}, {-75, 0, 0}},
    /* CUT_LOW */ {{40, 0, 0}, {-85, 0, 0}},
    /* THRUST_BACK */ {{-10, 5, 0}, {10, 0, 0}},
    /* THRUST */ {{65, 0, 0}, {-72, 0, 0}},
    /* LOW_BACK */ {{-20, 10, 0}, {-60, 0, 0}},
    /* RISE_LOW */ {{30, 0, 0}, {-75, 0, 0}},
    /* RISE_MID */ {{60, 0, 0}, {-40, 0, 0}},
    /* RISE_HIGH */ {{150, 0, 0}, {-60, 0, 0}},
    /* SPREAD */ {{10, 0, -75}, {-10, 0, 0}},
    /* SPIN_FRONT */ {{80, 0, 0}, {-80, 0, 0}},
    /* SPIN_BACK */ {{-70, 0, 0}, {-110, 0, 0}},
    /* SKY */ {{170, 0, 0}, {0, 0, 0}},
    /* CROSS_HIGH */ {{150, -20, 0}, {0, 0, 0}},
    /* CROSS_LOW */ {{45, -35, 0}, {-80, 0, 0}},
    /* DAZED */ {{0, 0, 10}, {-90, 0, 0}},
    /* FLAIL */ {{120, 0, -30}, {-30, 0, 0}},
    /* SPRAWL */ {{0, 0, -40}, {-90, 0, 0}},
    /* THRUST_SHORT */ {{33, 0, 0}, {-21, 0, 0}},
};

// The shared actions of every character: idle 1–5, stunned 6–9, walk 10–18 (looping from 12),
// run 20–28 (from 22), flinch 30–32, the downs, blow and launch 32–45 (airborne 35–37, on the
// ground from 38), heavy flinch 45–47, knocked down forward 47–60.
const Timeline SHARED_KEYS = {
    {0, STAND, GUARD, GUARD},        {1, STAND, GUARD, GUARD},         {3, BREATHE, GUARD, GUARD},
    {5, STAND, GUARD, GUARD},        {6, DAZED_A, DAZED, DAZED},       {7, DAZED_B, DAZED, DAZED},
    {9, DAZED_A, DAZED, DAZED},      {10, STAND, HANG, HANG},          {12, WALK_A, HANG, HANG},
    {15, WALK_B, HANG, HANG},        {18, WALK_A, HANG, HANG},         {20, STAND, HANG, HANG},
    {22, RUN_A, HANG, HANG},         {25, RUN_B, HANG, HANG},          {28, RUN_A, HANG, HANG},
    {30, STAND, GUARD, GUARD},       {31, LEAN_BACK, GUARD, GUARD},    {32, STAND, GUARD, GUARD},
    {33, FALL_BACK, FLAIL, FLAIL},   {35, AIRBORNE, FLAIL, FLAIL},     {37, AIRBORNE, FLAIL, FLAIL},
    {38, LIE_BACK, SPRAWL, SPRAWL},  {40, LIE_BACK, SPRAWL, SPRAWL},   {42, KNEEL, HANG, HANG},
    {44, STAND, HANG, HANG},         {45, STAND, GUARD, GUARD},        {46, BEND, HANG, HANG},
    {47, STAND, GUARD, GUARD},       {49, FALL_FORWARD, FLAIL, FLAIL}, {51, LIE_FRONT, SPRAWL, SPRAWL},
    {53, LIE_FRONT, SPRAWL, SPRAWL}, {56, KNEEL, HANG, HANG},          {59, STAND, HANG, HANG},
    {60, STAND, GUARD, GUARD},       {80, STAND, GUARD, GUARD},
};

Timeline joined(const Timeline& a, const Timeline& b) {
  Timeline t = a;
  t.insert(t.end(), b.begin(), b.end());
  return t;
}

// The hero's attacks. Each stretch starts and ends on the guard, and its hit windows hold the
// blade in front of the hero at the height of an enemy's body.
const Timeline HERO_ATTACK_KEYS = {
    // 80–100 left thrusts: the Z combo steps, the Z charges and the bursting techniques; the
    // lunge holds the hand close and the blade level, so that every blade's tip meets a body
    // ahead after the step of the lunge
    {81, LUNGE, GUARD, THRUST_SHORT}, {85, LUNGE, GUARD, THRUST_SHORT}, {87, STAND, GUARD, THRUST_BACK},
    {89, STAND, GUARD, GUARD}, {90, STAND, GUARD, GUARD}, {91, STAND, GUARD, THRUST_BACK},
    {92, LUNGE, GUARD, THRUST}, {93, LUNGE_DEEP, GUARD, THRUST}, {94, LUNGE, GUARD, THRUST},
    {95, LUNGE_DEEP, GUARD, THRUST}, {96, LUNGE, GUARD, THRUST}, {97, LUNGE_DEEP, GUARD, THRUST},
    {98, STAND, GUARD, THRUST_BACK},
    // 100–124 the right-hand slashes of the X combo; 116, 119 and 121 pick up where the first
    // three slashes end
    {100, STAND, GUARD, GUARD}, {101, STAND, WIND_OUT, GUARD}, {102, LUNGE, SLASH_OUT, GUARD},
    {103, LUNGE, FOLLOW_IN, GUARD}, {104, LUNGE, SLASH_IN, GUARD}, {105, LUNGE, SLASH_OUT, GUARD},
    {106, LUNGE, WIND_OUT, GUARD}, {107, STAND, WIND_HIGH, GUARD}, {108, LUNGE, SLASH_MID, GUARD},
    {109, LUNGE, FOLLOW_LOW, GUARD}, {110, STAND, RAISED, GUARD}, {111, LUNGE, CUT_MID, GUARD},
    {112, LUNGE_DEEP, CUT_LOW, GUARD}, {113, LUNGE, CUT_LOW, GUARD}, {115, STAND, GUARD, GUARD},
    {116, LUNGE, FOLLOW_IN, GUARD}, {118, STAND, GUARD, GUARD}, {119, LUNGE, WIND_OUT, GUARD},
    {120, STAND, GUARD, GUARD}, {121, LUNGE, FOLLOW_LOW, GUARD}, {124, STAND, GUARD, GUARD},
    // 130–138 right thrust of the finisher; 137–138 the wind-up of the heart-through
    {130, STAND, THRUST_BACK, GUARD}, {131, LUNGE, THRUST, GUARD}, {134, LUNGE_DEEP, THRUST, GUARD},
    {135, LUNGE, THRUST, GUARD}, {136, STAND, THRUST_BACK, GUARD}, {138, CROUCH, THRUST_BACK, GUARD},
    // 140–156 the left slash of X Z, then the right upward slash of X Z X
    {140, STAND, GUARD, GUARD}, {141, STAND, GUARD, WIND_OUT}, {142, LUNGE, GUARD, SLASH_OUT},
    {143, LUNGE, GUARD, SLASH_IN}, {144, LUNGE, GUARD, FOLLOW_IN}, {146, CROUCH, LOW_BACK, FOLLOW_IN},
    {147, LUNGE, RISE_LOW, GUARD}, {148, LUNGE, RISE_MID, GUARD}, {150, JUMP, RISE_HIGH, GUARD},
    {153, STAND, GUARD, GUARD}, {154, STAND, GUARD, FOLLOW_IN}, {156, STAND, GUARD, GUARD},
    // 160–169 the right launching slash of the X charge and its techniques
    {160, CROUCH, LOW_BACK, GUARD}, {161, CROUCH, LOW_BACK, GUARD}, {162, LUNGE, RISE_LOW, GUARD},
    {163, LUNGE, RISE_MID, GUARD}, {164, JUMP, RISE_HIGH, GUARD}, {166, JUMP, RISE_HIGH, GUARD},
    {169, STAND, GUARD, GUARD},
    // 170–179 the spinning slashes
    {170, STAND, GUARD, GUARD}, {172, STAND, WIND_OUT, GUARD}, {173, LUNGE, SLASH_MID, GUARD, 0},
    {174, LUNGE, SLASH_MID, GUARD, 120}, {175, LUNGE, SLASH_MID, GUARD, 240}, {176, LUNGE, SLASH_MID, GUARD, 360},
    {177, LUNGE, SLASH_MID, GUARD, 480}, {178, LUNGE, SLASH_MID, GUARD, 600}, {179, STAND, GUARD, GUARD, 720},
    // 180–187 the right overhead cut of the right-hand techniques
    {180, STAND, RAISED, GUARD}, {181, STAND, RAISED, GUARD}, {182, LUNGE, CUT_MID, GUARD},
    {184, LUNGE_DEEP, CUT_LOW, GUARD}, {185, LUNGE, CUT_LOW, GUARD},
    // 187–190 the left cut of the left-hand techniques and the item's use
    {187, STAND, GUARD, RAISED}, {188, LUNGE, GUARD, CUT_MID}, {189, LUNGE_DEEP, GUARD, CUT_LOW},
    {190, STAND, GUARD, GUARD},
    // 190–197 two left slashes, the second rising
    {191, STAND, GUARD, WIND_OUT}, {192, LUNGE, GUARD, SLASH_OUT}, {193, LUNGE, GUARD, SLASH_IN},
    {194, CROUCH, GUARD, RISE_LOW}, {195, LUNGE, GUARD, RISE_MID}, {196, JUMP, GUARD, RISE_HIGH},
    {197, STAND, GUARD, GUARD},
    // 200–205 the crossing cut of both blades
    {200, STAND, CROSS_HIGH, CROSS_HIGH}, {201, LUNGE, CUT_MID, CUT_MID}, {202, LUNGE_DEEP, CROSS_LOW, CROSS_LOW},
    {203, LUNGE, CROSS_LOW, CROSS_LOW},
    // 205–219 the tornado: both blades ahead, the body twisting a third of a turn each key and
    // back, so that both pass the front in each of the six spins (the sixth is half as long)
    {205, STAND, SPREAD, SPREAD, 0}, {207, STAND, SPIN_FRONT, SPIN_FRONT, -60},
    {208, STAND, SPIN_FRONT, SPIN_FRONT, 60}, {209, STAND, SPIN_FRONT, SPIN_FRONT, -60},
    {210, STAND, SPIN_FRONT, SPIN_FRONT, 60}, {211, STAND, SPIN_FRONT, SPIN_FRONT, -60},
    {212, STAND, SPIN_FRONT, SPIN_FRONT, 60}, {213, STAND, SPIN_FRONT, SPIN_FRONT, -60},
    {214, STAND, SPIN_FRONT, SPIN_FRONT, 60}, {215, STAND, SPIN_FRONT, SPIN_FRONT, -60},
    {216, STAND, SPIN_FRONT, SPIN_FRONT, 60}, {217, STAND, SPIN_FRONT, SPIN_FRONT, -30},
    {218, STAND, SPIN_FRONT, SPIN_FRONT, 90}, {219, STAND, GUARD, GUARD, 0},
    // 220–224 both blades down at once
    {220, STAND, RAISED, RAISED}, {221, STAND, RAISED, CUT_MID}, {222, LUNGE, CUT_MID, CUT_MID},
    {223, LUNGE_DEEP, CUT_LOW, CUT_LOW}, {224, STAND, GUARD, GUARD},
    // 224–230 both blades raised to the sky while the judgement falls
    {226, STAND, SKY, SKY}, {228, STAND, SKY, SKY},
    // 230–235 the right dragon tail, a rising slash from a crouch
    {230, CROUCH, LOW_BACK, GUARD}, {231, CROUCH, LOW_BACK, GUARD}, {232, LUNGE, RISE_LOW, GUARD},
    {233, LUNGE, RISE_MID, GUARD}, {234, JUMP, RISE_HIGH, GUARD}, {235, STAND, GUARD, GUARD},
    {240, STAND, GUARD, GUARD},
};

// The enemies' three attacks: a cut at 80–90, a lunge at 90–100, and at 100–120 a heavy cut
// followed by a second one and sweeps for the longer moves.
const Timeline ENEMY_ATTACK_KEYS = {
    {82, STAND, RAISED, GUARD},        {83, STAND, RAISED, GUARD},          {85, LUNGE, CUT_MID, GUARD},
    {86, LUNGE_DEEP, CUT_LOW, GUARD},  {87, STAND, CUT_LOW, GUARD},         {90, STAND, GUARD, GUARD},
    {92, CROUCH, THRUST_BACK, THRUST_BACK}, {95, LUNGE, THRUST, THRUST},    {96, LUNGE_DEEP, THRUST, THRUST},
    {98, STAND, THRUST_BACK, THRUST_BACK},  {100, STAND, GUARD, GUARD},     {102, STAND, RAISED, RAISED},
    {103, STAND, RAISED, RAISED},      {105, LUNGE, CUT_MID, CUT_MID},      {107, LUNGE_DEEP, CUT_LOW, CUT_LOW},
    {108, STAND, RAISED, RAISED},      {110, LUNGE, CUT_MID, CUT_MID},      {112, LUNGE_DEEP, CUT_LOW, CUT_LOW},
    {113, STAND, WIND_OUT, WIND_OUT},  {115, LUNGE, FOLLOW_IN, FOLLOW_IN},  {117, LUNGE, WIND_OUT, WIND_OUT},
    {118, LUNGE, SLASH_MID, SLASH_MID}, {120, STAND, GUARD, GUARD},
};

constexpr const char* BONE_NAMES[BONE_COUNT] = {"hips", "chest", "head", "arm_R", "hand_R",
                                                "back", "arm_L", "hand_L", "leg_R", "leg_L"};

constexpr Bone PARENT[BONE_COUNT] = {BONE_COUNT, HIPS, CHEST, CHEST, ARM_R, CHEST, CHEST, ARM_L, HIPS, HIPS};

constexpr Vec3 REST[BONE_COUNT] = {{0, 0.95, 0},    {0, 0.25, 0},  {0, 0.4, 0},     {-0.28, 0.3, 0}, {0, -0.55, 0},
                                   {0, 0.05, 0.16}, {0.28, 0.3, 0}, {0, -0.55, 0},  {-0.12, 0, 0},   {0.12, 0, 0}};

Quat rotation_of(BoneAngles a) {
  return then(then(axis_angle(Z_AXIS, a.roll), axis_angle(X_AXIS, a.pitch)), axis_angle(Y_AXIS, a.yaw));
}

BoneAngles mirrored(BoneAngles a) { return {a.pitch, -a.yaw, -a.roll}; }

Material colour(const Rgba& c, bool shadow) {
  if (shadow) return {{0.05, 0.05, 0.08, 0.5}, {0.05, 0.05, 0.08, 1}, ""};
  return {{c.r, c.g, c.b, 1}, c, ""};
}

// A held weapon in the hand's space, the business end along −z.
Mesh weapon_mesh(WeaponId weapon, const std::string& name, const Build& b, bool shadow) {
  Mesh m;
  m.name = name;
  const Material steel = colour({0.8, 0.82, 0.88}, shadow), wood = colour({0.45, 0.3, 0.15}, shadow);
  const Material trim = colour(b.accent, shadow);
  switch (weapon) {
    case WEAPON_NONE: break;
    case WEAPON_SWORD:
      add_box(m, {-0.02, -0.02, -0.02}, {0.02, 0.02, 0.18}, wood);
      add_box(m, {-0.11, -0.02, -0.08}, {0.11, 0.02, -0.03}, trim);
      add_box(m, {-0.035, -0.008, -1.0}, {0.035, 0.008, -0.08}, steel);
      break;
    case WEAPON_SCYTHE:
      add_box(m, {-0.025, -0.025, -1.3}, {0.025, 0.025, 0.4}, wood);
      add_box(m, {-0.7, -0.01, -1.3}, {0.0, 0.01, -1.18}, steel);
      break;
    case WEAPON_AXE:
      add_box(m, {-0.03, -0.03, -1.1}, {0.03, 0.03, 0.2}, wood);
      add_box(m, {-0.02, -0.3, -1.1}, {0.02, 0.3, -0.8}, steel);
      break;
    case WEAPON_SHIELD:
      add_box(m, {0.05, -0.3, -0.25}, {0.1, 0.3, 0.25}, trim);
      break;
    case WEAPON_SPEAR:
      add_box(m, {-0.02, -0.02, -1.2}, {0.02, 0.02, 0.4}, wood);
      add_box(m, {-0.04, -0.015, -1.45}, {0.04, 0.015, -1.2}, steel);
      break;
    case WEAPON_CLAWS:
      for (double x : {-0.04, 0.0, 0.04}) add_box(m, {x - 0.01, -0.01, -0.3}, {x + 0.01, 0.01, -0.05}, trim);
      break;
  }
  return m;
}

// The boxes of one bone, in the bone's space.
Mesh bone_mesh(Bone bone, const Build& b, bool shadow) {
  const double s = b.scale;
  const Material skin = colour(b.skin, shadow), body = colour(b.body, shadow);
  const Material limbs = colour(b.limbs, shadow), accent = colour(b.accent, shadow), eyes = colour(b.eyes, shadow);
  Mesh m;
  switch (bone) {
    case HIPS: add_block(m, Vec3{0, 0, 0}, Vec3{0.36, 0.22, 0.22} * s, body); break;
    case CHEST: add_block(m, Vec3{0, 0.22, 0} * s, Vec3{0.44, 0.5, 0.26} * s, body); break;
    case HEAD:
      if (!b.head) break;
      add_block(m, Vec3{0, 0.13, 0} * s, Vec3{0.26, 0.28, 0.26} * s, skin);
      for (double x : {-0.06, 0.06}) add_block(m, Vec3{x, 0.16, -0.135} * s, Vec3{0.05, 0.04, 0.02} * s, eyes);
      if (b.hood) add_block(m, Vec3{0, 0.15, 0.04} * s, Vec3{0.32, 0.34, 0.32} * s, body);
      if (b.horns)
        for (double x : {-0.18, 0.18}) add_block(m, Vec3{x, 0.26, 0} * s, Vec3{0.08, 0.24, 0.08} * s, accent);
      break;
    case ARM_R:
    case ARM_L: add_block(m, Vec3{0, -0.26, 0} * s, Vec3{0.12, 0.55, 0.12} * s, limbs); break;
    case HAND_R:
    case HAND_L: add_block(m, Vec3{}, Vec3{0.1, 0.1, 0.12} * s, skin); break;
    case BACK: add_block(m, Vec3{0, -0.15, 0} * s, Vec3{0.38, 0.6, 0.04} * s, accent); break;
    case LEG_R:
    case LEG_L:
      add_block(m, Vec3{0, -0.47, 0} * s, Vec3{0.15, 0.95, 0.17} * s, limbs);
      add_block(m, Vec3{0, -0.9, -0.06} * s, Vec3{0.15, 0.1, 0.28} * s, body);
      break;
    case BONE_COUNT: break;
  }
  return m;
}

}  // namespace

const Timeline HERO_TIMELINE = joined(SHARED_KEYS, HERO_ATTACK_KEYS);
const Timeline ENEMY_TIMELINE = joined(SHARED_KEYS, ENEMY_ATTACK_KEYS);
const Timeline STILL_TIMELINE = {{0, STAND, GUARD, GUARD}};

Pose rest_pose(Bone bone, double scale) { return {{1, 1, 1}, {}, REST[bone] * scale}; }

Pose bone_pose(Bone bone, const Key& key, double scale) {
  const Stance& st = STANCES[key.stance];
  Pose p = rest_pose(bone, scale);
  switch (bone) {
    case HIPS:
      p.position = p.position + st.hips_offset * scale;
      p.rotation = then(rotation_of(st.hips), axis_angle(Y_AXIS, key.turn));
      break;
    case CHEST: p.rotation = rotation_of(st.chest); break;
    case HEAD: p.rotation = rotation_of(st.head); break;
    case LEG_R: p.rotation = rotation_of(st.leg_r); break;
    case LEG_L: p.rotation = rotation_of(st.leg_l); break;
    case ARM_R: p.rotation = rotation_of(ARM_POSES[key.right_arm].arm); break;
    case HAND_R: p.rotation = rotation_of(ARM_POSES[key.right_arm].hand); break;
    case ARM_L: p.rotation = rotation_of(mirrored(ARM_POSES[key.left_arm].arm)); break;
    case HAND_L: p.rotation = rotation_of(mirrored(ARM_POSES[key.left_arm].hand)); break;
    case BACK:
    case BONE_COUNT: break;
  }
  return p;
}

std::unique_ptr<Frame> build_character(const Build& build, bool shadow) {
  std::unique_ptr<Frame> frames[BONE_COUNT];
  for (int i = 0; i < BONE_COUNT; ++i) {
    const Bone bone = static_cast<Bone>(i);
    frames[i] = std::make_unique<Frame>();
    frames[i]->name = build.name + "_" + BONE_NAMES[i];
    frames[i]->rest = rest_pose(bone, build.scale);
    Mesh m = bone_mesh(bone, build, shadow);
    if (!m.empty()) frames[i]->meshes.push_back(std::move(m));
  }
  auto hold = [&](Bone hand, WeaponId weapon, const std::string& mesh_name) {
    if (weapon != WEAPON_NONE) frames[hand]->meshes.push_back(weapon_mesh(weapon, mesh_name, build, shadow));
  };
  hold(HAND_R, build.right_weapon, build.right_weapon_mesh);
  hold(HAND_L, build.left_weapon, build.left_weapon_mesh);
  // Hung from the last bone to the first, each in front of its parent's children: the children
  // keep the bones' order and each is complete before it is hung.
  for (int i = BONE_COUNT - 1; i > 0; --i) {
    Frame& parent = *frames[PARENT[i]];
    parent.children.insert(parent.children.begin(), std::move(frames[i]));
  }
  return std::move(frames[HIPS]);
}

std::vector<FrameTrack> character_tracks(const std::string& name, const Timeline& timeline, double scale) {
  std::vector<FrameTrack> tracks;
  for (int i = 0; i < BONE_COUNT; ++i) {
    FrameTrack track;
    track.frame = name + "_" + BONE_NAMES[i];
    for (const Key& key : timeline) {
      track.times.push_back(key.time);
      track.poses.push_back(bone_pose(static_cast<Bone>(i), key, scale));
    }
    tracks.push_back(std::move(track));
  }
  return tracks;
}

}  // namespace make_data
