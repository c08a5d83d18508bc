// Posing frames from animation keys.
#include <algorithm>
#include <cmath>
#include <limits>

#include "host/scene/geometry.h"
#include "host/scene/scene.h"

namespace host {
namespace g = geometry;
namespace {

// The value at time t of keys sorted by time: the end keys outside their range, else the mix
// of the two keys around t.
template <class Key, class Mix>
auto sample(const std::vector<Key>& keys, float t, Mix mix) {
  // Needs at least one key, as front() of an empty vector is undefined; the callers test for that
  // first.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Here t lies strictly between the end times, so `hi` is never begin() or end(), and hi->time >
  // t >= lo->time keeps the divisor positive. Of several keys with the same time the last becomes
  // `lo`, which makes a sudden step.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
  auto lo = hi - 1;
  return mix(lo->value, hi->value, (t - lo->time) / (hi->time - lo->time));
}

Vector lerp(Vector a, Vector b, float u) { return g::add(a, g::scale(g::sub(b, a), u)); }

// Mixes element by element, so a matrix halfway between two rotations is in general not a pure
// rotation.
Matrix lerp(const Matrix& a, const Matrix& b, float u) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = a.m[i][j] + (b.m[i][j] - a.m[i][j]) * u;
  return r;
}

// Stretches first..last to take in these keys. It reads just the end keys and so depends on the
// keys being sorted by time.
template <class Key>
void widen(const std::vector<Key>& keys, float& first, float& last) {
  if (keys.empty()) return;
  first = std::min(first, keys.front().time);
  last = std::max(last, keys.back().time);
}

}  // namespace

AnimationSet* create_animation_set() { return new AnimationSet(); }

// The set owns one reference to each animation in its list.
AnimationSet::~AnimationSet() {
  for (Animation* a : animations_) a->release();
}

bool AnimationSet::set_time(float t) {
  bool ok = true;
  // The call stands before `&&` so that the remaining animations are still posed after one has
  // failed.
  for (Animation* a : animations_) ok = a->set_time(t) && ok;
  return ok;
}

Animation::~Animation() { release_and_clear(frame_); }

// Poses the frame for time t. Matrix keys take precedence over the other three channels; without
// keys the frame is left alone and the call succeeds.
bool Animation::set_time(float t) {
  if (frame_ == nullptr || !std::isfinite(t)) return false;
  // Starting from an inverted infinite range lets min and max work from the first key on, and
  // first > last afterwards means that no channel had keys.
  float first = std::numeric_limits<float>::infinity(), last = -first;
  widen(rotation_, first, last);
  widen(scale_, first, last);
  widen(position_, first, last);
  widen(matrix_, first, last);
  if (first > last) return true;  // no keys
  // Wraps t into the range common to the channels. For keys over 10..30, t = 35 gives 10 + 5 = 15,
  // and t = 5 gives 10 - 5 = 5, then 25 after adding the period. t = 30 wraps to 10, the start.
  if (closed_ && last > first) {
    const float period = last - first;
    t = first + std::fmod(t - first, period);
    if (t < first) t += period;
  }

  if (!matrix_.empty()) {
    const Matrix m = sample(matrix_, t, [](const Matrix& a, const Matrix& b, float u) { return lerp(a, b, u); });
    return frame_->add_transform(COMBINE_REPLACE, m);
  }
  // The local matrix is scale · rotation, then the translation: a channel without keys keeps
  // the frame's own.
  Matrix m = frame_->get_transform();
  // Splits the upper 3×3 part into row lengths (the scale) and unit rows (the rotation), so that
  // keys for one can replace it while the other is kept. A row of zero length falls back to its
  // coordinate axis to avoid dividing by zero.
  if (!rotation_.empty() || !scale_.empty()) {
    Vector rows[3], sizes;
    float* size[3] = {&sizes.x, &sizes.y, &sizes.z};
    for (int i = 0; i < 3; ++i) {
      rows[i] = {m.m[i][0], m.m[i][1], m.m[i][2]};
      *size[i] = g::length(rows[i]);
      rows[i] = *size[i] > 0.0f ? g::scale(rows[i], 1.0f / *size[i]) : Vector{i == 0 ? 1.0f : 0, i == 1 ? 1.0f : 0, i == 2 ? 1.0f : 0};
    }
    if (!rotation_.empty()) {
      const Matrix r = g::rotation(sample(rotation_, t, g::slerp));
      for (int i = 0; i < 3; ++i) rows[i] = {r.m[i][0], r.m[i][1], r.m[i][2]};
    }
    if (!scale_.empty()) sizes = sample(scale_, t, [](Vector a, Vector b, float u) { return lerp(a, b, u); });
    for (int i = 0; i < 3; ++i) {
      const Vector v = g::scale(rows[i], *size[i]);
      m.m[i][0] = v.x;
      m.m[i][1] = v.y;
      m.m[i][2] = v.z;
      m.m[i][3] = 0;
    }
  }
  if (!position_.empty()) {
    const Vector p = sample(position_, t, [](Vector a, Vector b, float u) { return lerp(a, b, u); });
    m.m[3][0] = p.x;
    m.m[3][1] = p.y;
    m.m[3][2] = p.z;
  }
  // add_transform refuses a matrix with NaN or infinity, so the frame then keeps its former pose
  // and the caller sees false.
  return frame_->add_transform(COMBINE_REPLACE, m);
}

}  // namespace host
