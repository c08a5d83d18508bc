// Runs the real game headless in a folder, on the fake clock, with scripted keys; prints every
// message box and the exit code, and on request the sounds and music, the scenes, the rooms
// entered and the events started. For end-to-end tests and bug hunts.
//
//   drive [--keys FILE] [--until-ms N] [--frames DIR] [--every N] [--seed S] [--sounds] [--trace] GAME_DIR
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/audio/audio.h"
#include "host/display/display.h"
#include "host/system/system.h"
#include "platform/devices.h"
#include "platform/winmain.h"
#include "tools/drive/key_script.h"
#include "tools/drive/trace.h"

namespace {

struct Options {
  std::string keys_file;
  std::string frames_dir;
  std::string game_dir;
  long long until_ms = -1;
  long long seed = -1;
  long long every = 1;
  bool sounds = false;
  bool trace = false;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "drive: %s\nusage: drive [--keys FILE] [--until-ms N] [--frames DIR] [--every N] [--seed S] "
               "[--sounds] [--trace] GAME_DIR\n",
               why);
  std::exit(2);
}

long long number_argument(const char* text) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (!*text || *end || value < 0 || value > 0xFFFFFFFFLL) usage("expected a number from 0 to 4294967295");
  return value;
}

Options parse_arguments(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--keys" && has_value) o.keys_file = argv[++i];
    else if (arg == "--until-ms" && has_value) o.until_ms = number_argument(argv[++i]);
    else if (arg == "--frames" && has_value) o.frames_dir = argv[++i];
    else if (arg == "--seed" && has_value) o.seed = number_argument(argv[++i]);
    else if (arg == "--every" && has_value) o.every = number_argument(argv[++i]);
    else if (arg == "--sounds") o.sounds = true;
    else if (arg == "--trace") o.trace = true;
    else if (!arg.empty() && arg[0] != '-' && o.game_dir.empty()) o.game_dir = arg;
    else usage(("unexpected argument " + arg).c_str());
  }
  if (o.game_dir.empty()) usage("no game folder");
  if (o.every < 1 || o.every > 0x7FFFFFFF) usage("--every takes a number from 1 to 2147483647");
  return o;
}

class PrintedBoxes : public host::MessageBoxBackend {
 public:
  void show(const host::BoxRecord& box) override {
    std::printf("BOX\t%s\t%s\n", box.caption.c_str(), box.text.c_str());
    std::fflush(stdout);
  }
};

// Holds the keys the script names for the fake clock's current millisecond, follows the trace
// between main-loop passes, and ends the run once the clock reaches the time limit.
class ScriptedKeys : public host::ScriptedInput {
 public:
  ScriptedKeys(MixingClock& clock, std::vector<KeyScriptLine> script, long long until_ms, Trace& trace)
      : clock_(clock), script_(std::move(script)), until_ms_(until_ms), trace_(trace) {}

  void pump() override {
    trace_.poll();
    hold_only(keys_at(script_, clock_.peek()));
    if (until_ms_ >= 0 && clock_.peek() >= until_ms_ && !stopped_) {
      stopped_ = true;
      host::post_quit_message(0);
    }
  }
  void keyboard_state(std::uint8_t table[256]) override {
    hold_only(keys_at(script_, clock_.peek()));
    host::ScriptedInput::keyboard_state(table);
  }
  bool stopped() const { return stopped_; }

 private:
  MixingClock& clock_;
  std::vector<KeyScriptLine> script_;
  long long until_ms_;
  Trace& trace_;
  bool stopped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options options = parse_arguments(argc, argv);

  std::vector<KeyScriptLine> script;
  if (!options.keys_file.empty()) {
    std::ifstream in(options.keys_file);
    if (!in) usage(("cannot read " + options.keys_file).c_str());
    std::string error;
    auto parsed = parse_key_script(in, error);
    if (!parsed) usage((options.keys_file + ": " + error).c_str());
    script = std::move(*parsed);
  }
  if (!options.frames_dir.empty()) {
    std::error_code error;
    std::filesystem::create_directories(options.frames_dir, error);
    options.frames_dir = std::filesystem::absolute(options.frames_dir, error).string();
  }
  if (chdir(options.game_dir.c_str()) != 0) usage(("cannot enter " + options.game_dir).c_str());

  setenv("SDL_VIDEODRIVER", "dummy", 1);
  constexpr int AUDIO_RATE = 48000;
  host::OfflineAudio audio(AUDIO_RATE);  // mixed on the fake clock, never by SDL's audio thread
  host::AudioRecorder recorder;
  MixingClock clock(audio, AUDIO_RATE);
  Trace trace(options.sounds, options.trace, clock, recorder, stdout);
  ScriptedKeys keys(clock, std::move(script), options.until_ms, trace);
  PrintedBoxes boxes;
  host::FrameCapture frames(options.frames_dir, static_cast<int>(options.every));  // no window: only captured
  host::set_present_backend(&frames);
  host::set_audio_output(&audio);
  host::set_audio_recorder(&recorder);
  host::set_clock(&clock);
  host::set_input(&keys);
  host::set_message_boxes(&boxes);
  host::set_box_echo(false);
  host::set_instance_lock_dir(".");
  if (options.seed >= 0) host::fix_random_seed(static_cast<std::uint32_t>(options.seed));

  const int code = WinMain(nullptr, nullptr, nullptr, host::SW_SHOWNORMAL);
  if (keys.stopped()) {
    std::printf("UNTIL %lld\n", options.until_ms);
    release_all();  // the time limit is not one of the game's own ends
  }
  trace.poll();
  std::printf("EXIT %d\n", code);
  return 0;
}
