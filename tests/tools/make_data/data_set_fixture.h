// What the tests of the data set share: the set the build writes (read only; a test copies
// what it changes), the current folder set to it as the game expects, a 5-6-5 display to load
// pictures on, and the object files' textures read by the game's own picture reader.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/scene/scene.h"
#include "host/surface/surface.h"
#include "platform/devices.h"
#include "platform/pictures.h"

inline std::filesystem::path test_data_set() { return KQ_DATA_SET; }

// Makes `folder` the current folder for the fixture's life.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

// A display with a 5-6-5 pixel, measured as the start-up measures it.
class PictureDisplay {
 public:
  PictureDisplay() {
    g_ddraw = host::create_display(host::FORMAT_565);
    host::Surface* probe = host::create_surface(1, 1, host::FORMAT_565, host::SurfaceKind::PRIMARY);
    check_pixel_format(probe);
    host::release_surface(probe);
  }
  ~PictureDisplay() {
    host::release_display(g_ddraw);
    g_ddraw = nullptr;
  }
  PictureDisplay(const PictureDisplay&) = delete;
  PictureDisplay& operator=(const PictureDisplay&) = delete;
};

inline std::vector<std::vector<std::uint16_t>> pixel_rows(host::Surface* s) {
  std::vector<std::vector<std::uint16_t>> rows(host::surface_height(s));
  host::SurfacePixels px;
  if (!host::lock_surface(s, px)) return {};
  for (int y = 0; y < px.height; ++y) rows[y].assign(px.row(y), px.row(y) + px.width);
  host::unlock_surface(s);
  return rows;
}

// Object files name their textures; the scene reads them with the game's picture reader.
class SceneTextures {
 public:
  SceneTextures() { install_object_texture_loader(); }
  ~SceneTextures() { host::set_texture_loader({}); }
  SceneTextures(const SceneTextures&) = delete;
  SceneTextures& operator=(const SceneTextures&) = delete;

 private:
  PictureDisplay display_;  // the pixel format the reader converts to
};
