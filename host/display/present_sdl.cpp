// The default present backend: the game's SDL window, the frame scaled to fit the desktop with
// its aspect kept (black bars) and nearest-neighbour filtering. Works on SDL's dummy driver too.
#include <SDL.h>

#include "host/display/internal.h"
#include "host/system/system.h"

namespace host {

namespace {

class SdlPresenter : public PresentBackend {
 public:
  bool open(Window* window, std::int32_t width, std::int32_t height, const PixelFormat& format) override {
    SDL_Window* sdl = sdl_window(window);
    // The green mask alone tells the layouts apart: six bits in 5-6-5, five in 5-5-5. Any other
    // mask makes open fail.
    const Uint32 sdl_format = format.green_mask == FORMAT_565.green_mask ? SDL_PIXELFORMAT_RGB565
                          : format.green_mask == FORMAT_555.green_mask ? SDL_PIXELFORMAT_RGB555
                                                                       : SDL_PIXELFORMAT_UNKNOWN;
    if (!sdl || sdl_format == SDL_PIXELFORMAT_UNKNOWN) return false;
    renderer_ = SDL_CreateRenderer(sdl, -1, 0);
    if (!renderer_) return false;
    texture_ = SDL_CreateTexture(renderer_, sdl_format, SDL_TEXTUREACCESS_STREAMING, width, height);
    // The logical size is what makes SDL scale the frame with its aspect kept. On failure the
    // half-made objects are released here, because set_display_mode does not store, and so never
    // closes, a backend that failed to open.
    if (!texture_ || SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest) != 0 ||
        SDL_RenderSetLogicalSize(renderer_, width, height) != 0) {
      close();
      return false;
    }
    return true;
  }

  void show(const SurfacePixels& frame) override {
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch);
    // The whole target is cleared for each frame, since SDL does not promise its contents after a
    // present; this also paints the bars black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void close() override {
    // The texture goes first, because destroying the renderer frees its textures too. The null
    // checks and resets allow a call after a partial open or a second call.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
  }

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace

PresentBackend* sdl_present_backend() {
  static SdlPresenter presenter;
  return &presenter;
}

}  // namespace host
