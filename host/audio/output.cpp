// Where the mixed stream goes: SDL's audio device, or an offline stream that tests pull.
#include <SDL.h>

#include "host/audio/internal.h"

namespace host {
namespace {

constexpr int SDL_FALLBACK_RATE = 48000;
constexpr Uint16 SDL_PERIOD_FRAMES = 1024;  // about 21 ms a callback

class SdlOutput : public AudioOutput {
 public:
  // A game that ends without releasing its sound (its window was closed) must not leave the
  // audio thread calling into this object while the program's statics are torn down.
  ~SdlOutput() override { close_stream(); }

  bool start_system() override { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
  void stop_system() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

  int open_stream(MixFunction mix, void* mixer) override {
    mix_ = mix;
    mixer_ = mixer;
    SDL_AudioSpec want{};
    want.freq = device_rate();
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = SDL_PERIOD_FRAMES;
    want.callback = &SdlOutput::callback;
    want.userdata = this;
    // No format changes allowed: SDL converts to whatever the hardware runs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) return 0;
    SDL_PauseAudioDevice(device_, 0);
    return want.freq;
  }

  void close_stream() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
  }

 private:
  // The rate the default device runs at, when SDL can tell and it is one of the usual two.
  static int device_rate() {
    SDL_AudioSpec info{};
    char* name = nullptr;
    if (SDL_GetDefaultAudioInfo(&name, &info, 0) == 0) {
      SDL_free(name);
      if (info.freq == 44100 || info.freq == 48000) return info.freq;
    }
    return SDL_FALLBACK_RATE;
  }

  static void callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<SdlOutput*>(self);
    out->mix_(out->mixer_, reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 4);
  }

  SDL_AudioDeviceID device_ = 0;
  MixFunction mix_ = nullptr;
  void* mixer_ = nullptr;
};

SdlOutput g_sdl_output;
AudioOutput* g_output = &g_sdl_output;

}  // namespace

void set_audio_output(AudioOutput* output) { g_output = output ? output : &g_sdl_output; }
AudioOutput* current_audio_output() { return g_output; }

int OfflineAudio::open_stream(MixFunction mix, void* mixer) {
  if (!stream_available_) return 0;
  mix_ = mix;
  mixer_ = mixer;
  return rate_;
}

void OfflineAudio::close_stream() {
  mix_ = nullptr;
  mixer_ = nullptr;
}

std::vector<std::int16_t> OfflineAudio::render(std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2, 0);
  if (mix_) mix_(mixer_, out.data(), frames);
  return out;
}

}  // namespace host
