// What the picture-scene tests share: BMP files written on the fly, picture records made in
// memory, and a whole display (320 x 240, frames captured) on the fake clock with scripted keys,
// recorded boxes and sounds, in a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/audio/audio.h"
#include "host/display/display.h"
#include "host/system/system.h"

// A 24-bit BMP file of width x height whose pixel (x, y), top row 0, has the colour rgb(x, y).
using Colour = std::uint32_t;  // 0xRRGGBB
std::vector<std::uint8_t> bmp24(std::int32_t width, std::int32_t height, const std::function<Colour(int, int)>& rgb);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
void write_picture(const std::string& path, Colour colour, std::int32_t width = 320, std::int32_t height = 240);

// The 5-6-5 pixel of an 8-bit colour whose channels are exact in 5-6-5.
std::uint16_t rgb565(Colour c);

// Keyboard reads counted: one per poll of the input word.
class CountedInput : public host::ScriptedInput {
 public:
  void keyboard_state(std::uint8_t table[256]) override {
    ++reads;
    host::ScriptedInput::keyboard_state(table);
  }
  int reads = 0;
};

class SceneTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The display as the start-up leaves it (frames captured) in the given pixel format.
  void start_display(const host::PixelFormat& format = host::FORMAT_565, std::int32_t width = 320,
                     std::int32_t height = 240);
  // A 320 x 240 record in memory: its surface and pixel copy hold pixel(x, y).
  void make_record(std::int32_t id, const std::function<std::uint16_t(int, int)>& pixel);
  // The stand-in data set's pictures, sounds, music and objects (linked, read only) and a copy of
  // its combo files, with sound on and every sound and piece of music loaded as the start-up
  // loads them.
  void use_data_set();
  // The game's 3D objects, made as the title's first start makes them. They are made once a
  // run (their frame names count from the program's start): a test that makes them, itself or
  // through the title, needs a program of its own, as ctest gives each test. In a program that
  // has made them before, objects_made_before() is true and such a test skips.
  void make_game_objects();
  static bool objects_made_before() { return objects_released_; }
  std::vector<std::uint16_t> canvas_pixels() const;  // the canvas surface, row after row
  // From the recorded call `from` on: the sounds' file names, and the music calls as "now
  // midi/x.mid", "queued ..." and "stopped ...", in order.
  std::vector<std::string> sounds_played(std::size_t from = 0) const;
  std::vector<std::string> music_calls(std::size_t from = 0) const;

  host::FakeClock clock{1000};
  CountedInput input;
  host::BoxRecorder boxes;
  host::FrameCapture capture;
  host::AudioRecorder audio;
  host::OfflineAudio audio_output{48000};
  std::filesystem::path folder, previous;

 private:
  static inline bool objects_released_ = false;
};
