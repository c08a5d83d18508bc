/*
 * Builds and tears down the retained-mode scene through shared global pointers. The render quality
 * is set on the device first, then the root frame and its children are made, and the viewport is
 * put on the camera frame, so create_scene_frames has to run before create_viewport. Shut-down
 * goes in two stages: release_scene_layers drops what hangs below the root and the stage, and
 * release_scene_root then drops those two, which the first stage still needs as parents for
 * detaching.
 */
#include "platform/scene_frames.h"

#include "game/options.h"

host::Device* g_rm_device = nullptr;
host::Viewport* g_viewport = nullptr;
host::Frame* g_scene_frame = nullptr;
host::Frame* g_stage_frame = nullptr;
host::Frame* g_camera_target_frame = nullptr;
host::Frame* g_camera_frame = nullptr;

host::Frame* g_map_frame = nullptr;
host::MeshBuilder* g_map_mesh = nullptr;
host::MeshBuilder* g_walk_mesh = nullptr;
host::MeshBuilder* g_camera_mesh = nullptr;
host::Frame* g_light_m_frame = nullptr;
host::Frame* g_light_a_frame = nullptr;
host::MeshBuilder* g_light_m_mesh = nullptr;
host::MeshBuilder* g_light_a_mesh = nullptr;
host::Frame* g_cutout_frame = nullptr;
host::MeshBuilder* g_cutout_mesh = nullptr;
host::Frame* g_mini_map_frame = nullptr;
host::MeshBuilder* g_mini_map_mesh = nullptr;

namespace {

constexpr std::uint32_t SCENE_BACKGROUND = 0xFF000000u;  // opaque black
constexpr float VIEW_BACK = 100.0f;
constexpr float VIEW_FRONT = 0.0f;  // the platform refuses it and keeps its own front plane

// A frame that is not the parent's child (moved elsewhere for a render) stays where it is.
void detach_frame(host::Frame* parent, host::Frame* child) {
  // Either pointer may be null, as after clear_scene_globals or a start-up that stopped part way,
  // and nothing is detached then.
  if (parent != nullptr && child != nullptr) parent->delete_child(child);
}

}  // namespace

// Whatever these pointers still hold is out of reach of release_scene_layers and
// release_scene_root afterwards.
void clear_scene_globals() {
  g_rm_device = nullptr;
  g_viewport = nullptr;
  g_scene_frame = g_stage_frame = g_camera_target_frame = g_camera_frame = nullptr;
  g_map_frame = g_light_m_frame = g_light_a_frame = g_cutout_frame = g_mini_map_frame = nullptr;
  g_map_mesh = g_walk_mesh = g_camera_mesh = nullptr;
  g_light_m_mesh = g_light_a_mesh = g_cutout_mesh = g_mini_map_mesh = nullptr;
}

bool set_render_quality() {
  if (g_rm_device == nullptr) return false;
  // The first setting the device refuses ends the function, so earlier settings may already be in
  // effect when it returns false.
  if (!g_rm_device->set_quality(host::RENDER_FLAT)) return false;
  if (!g_rm_device->set_texture_quality(g_texture_type == 0 ? host::TEXTURE_NEAREST : host::TEXTURE_LINEAR))
    return false;
  return g_rm_device->set_render_mode(host::RENDER_MODE_BLENDED_TRANSPARENCY |
                                      host::RENDER_MODE_SORTED_TRANSPARENCY);
}

bool create_scene_frames() {
  if (!set_render_quality()) return false;
  // The root comes first because the other three frames are given it as their parent.
  g_scene_frame = host::create_frame(nullptr);
  g_scene_frame->set_scene_background(SCENE_BACKGROUND);
  g_stage_frame = host::create_frame(g_scene_frame);
  g_camera_target_frame = host::create_frame(g_scene_frame);
  g_camera_frame = host::create_frame(g_scene_frame);
  return true;
}

bool create_viewport() {
  if (g_rm_device == nullptr) return false;
  // The size is read from the device at this moment: a 640 by 480 device gives a viewport of 640
  // by 480 starting at its top left corner.
  g_viewport = host::create_viewport(g_rm_device, g_camera_frame, 0, 0, g_rm_device->get_width(),
                                     g_rm_device->get_height());
  if (g_viewport == nullptr) return false;
  g_viewport->set_back(VIEW_BACK);
  g_viewport->set_front(VIEW_FRONT);
  return true;
}

void release_scene_layers() {
  // Detaching comes before releasing throughout, since delete_child needs a child pointer that is
  // still valid.
  detach_frame(g_scene_frame, g_camera_frame);
  host::release_and_clear(g_camera_frame);
  detach_frame(g_scene_frame, g_camera_target_frame);
  host::release_and_clear(g_camera_target_frame);

  host::release_and_clear(g_walk_mesh);
  host::release_and_clear(g_camera_mesh);
  host::release_and_clear(g_light_m_mesh);
  host::release_and_clear(g_light_a_mesh);

  detach_frame(g_stage_frame, g_light_m_frame);
  detach_frame(g_stage_frame, g_light_a_frame);
  host::release_and_clear(g_light_m_frame);
  host::release_and_clear(g_light_a_frame);

  host::release_and_clear(g_cutout_mesh);
  detach_frame(g_stage_frame, g_cutout_frame);
  host::release_and_clear(g_cutout_frame);

  host::release_and_clear(g_map_mesh);
  detach_frame(g_stage_frame, g_map_frame);
  host::release_and_clear(g_map_frame);

  host::release_and_clear(g_mini_map_mesh);
  detach_frame(g_stage_frame, g_mini_map_frame);
  host::release_and_clear(g_mini_map_frame);

  host::release_and_clear(g_viewport);
}

void release_scene_root() {
  // The stage goes first because detaching it needs the root's pointer.
  detach_frame(g_scene_frame, g_stage_frame);
  host::release_and_clear(g_stage_frame);
  host::release_and_clear(g_scene_frame);
}
