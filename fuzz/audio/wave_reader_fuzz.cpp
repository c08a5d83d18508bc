// Any bytes as a sound file: load_wave either fills the slot or shows a box and leaves it
// empty, and a loaded sound plays to its end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/options.h"
#include "platform/sound.h"

void release_all() { release_sound(); }

namespace {

host::OfflineAudio g_output(48000);
host::BoxRecorder g_boxes;

const std::string& sound_file() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("kq_wave_fuzz_" + std::to_string(getpid()) + ".wav")).string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  host::set_audio_output(&g_output);
  host::set_message_boxes(&g_boxes);
  host::set_box_echo(false);
  g_sound_on = 1;
  if (!g_dsound && !init_sound(nullptr)) __builtin_trap();
  std::ofstream(sound_file(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  g_boxes.boxes.clear();
  const WaveLoad result = load_wave(sound_file().c_str(), 0);
  const bool loaded = g_sound_buffers[0] != nullptr;
  if ((result == WaveLoad::LOADED) != loaded || loaded == !g_boxes.boxes.empty()) __builtin_trap();
  if (loaded) {
    play_sound(0);
    g_output.render(4096);
  }
  release_sound();
  std::filesystem::remove(sound_file());  // left behind, one file a run would pile up
  return 0;
}
