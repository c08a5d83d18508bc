// The retained-mode scene every 3D scene hangs from: the root with its stage, camera target and
// camera frames, the viewport on the camera, and the map layers' frames and meshes, with their
// part of the shut-down.
#pragma once

#include "host/scene/scene.h"

extern host::Device* g_rm_device;             // the retained-mode device; made on the back buffer by the 3D device set-up
extern host::Viewport* g_viewport;            // on g_camera_frame
extern host::Frame* g_scene_frame;            // root of the 3D scene, background opaque black
extern host::Frame* g_stage_frame;            // the map and the actors hang from it
extern host::Frame* g_camera_target_frame;    // the point the camera looks at
extern host::Frame* g_camera_frame;           // the viewport's camera

// The map layers, made by the map loader and released here.
extern host::Frame* g_map_frame;
extern host::MeshBuilder* g_map_mesh;
extern host::MeshBuilder* g_walk_mesh;
extern host::MeshBuilder* g_camera_mesh;
extern host::Frame* g_light_m_frame;
extern host::Frame* g_light_a_frame;
extern host::MeshBuilder* g_light_m_mesh;
extern host::MeshBuilder* g_light_a_mesh;
extern host::Frame* g_cutout_frame;
extern host::MeshBuilder* g_cutout_mesh;
extern host::Frame* g_mini_map_frame;
extern host::MeshBuilder* g_mini_map_mesh;

void clear_scene_globals();    // every pointer above null, nothing released (device reset)
bool set_render_quality();     // flat, the texture filter of the options, blended and sorted transparency
bool create_scene_frames();    // the render quality, then the root and its three children in order
bool create_viewport();        // on the camera, the device's full size; back 100, then front 0 (refused)
void release_scene_layers();   // shut-down: camera frames, map layers, viewport (the z-buffer follows)
void release_scene_root();     // shut-down, after the z-buffer: the stage frame, then the root
