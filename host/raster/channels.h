// The pixel layout broken into what the inner loops need: each channel's mask in place,
// its shift and width, and the "spread" form that holds one pixel in 32 bits with room
// above every channel, so filtering weighs all three channels with one multiply.
#pragma once

#include <cstdint>

#include "host/raster/raster.h"

namespace host::raster_impl {

struct Channels {
  std::uint32_t mask[3];    // red, green, blue, in place
  int shift[3];
  std::uint32_t top[3];     // largest channel value
  std::uint32_t white;      // all three masks
  std::uint32_t half[3];    // half a step of each channel, in place: products round to nearest
  std::uint32_t spread_mask;
  std::uint32_t spread_half;  // half a step of every channel after a weighting by 32
  std::uint16_t factor[3][256];  // channel value -> 0..256, the value's share of full
};

// False when a mask is empty, not one run of bits, wider than 8 bits, overlaps another,
// or leaves too little room for the spread form.
bool make_channels(const PixelLayout& layout, Channels& out);

inline std::uint32_t spread(const Channels& c, std::uint32_t p) { return (p | (p << 16)) & c.spread_mask; }
inline std::uint32_t unspread(const Channels& c, std::uint32_t s) {
  s &= c.spread_mask;
  return (s | (s >> 16)) & 0xFFFFu;
}

// Colour factors are 0..256; an 8-bit colour byte b becomes b + b/128 so 255 is full.
inline std::uint32_t byte_factor(std::uint32_t b) { return b + (b >> 7); }
std::uint32_t unit_factor(float f);  // 0..1, clamped, through its 8-bit byte

}  // namespace host::raster_impl
