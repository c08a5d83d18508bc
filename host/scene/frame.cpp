// Frames: the hierarchy, placement relative to any other frame, and rotation velocities.
#include <algorithm>
#include <cmath>

#include "host/scene/geometry.h"
#include "host/scene/scene.h"

namespace host {
namespace g = geometry;
namespace {

// Climbs parent links from f to its root. A null ancestor or a null f gives false, which
// space_to_space relies on when the target is the world.
bool is_ancestor_or_self(const Frame* ancestor, const Frame* f) {
  for (; f != nullptr; f = f->get_parent())
    if (f == ancestor) return true;
  return false;
}

// The matrix taking coordinates of `from`'s space into `to`'s (null: the world). Only the part
// of `to`'s chain below the common ancestor is inverted, so a frame can always be read in the
// space of one of its ancestors, whatever matrix lies between; false when that part is singular.
bool space_to_space(const Frame* from, const Frame* to, Matrix& out) {
  // Starts as the identity and gathers the steps from `from` upward; with row vectors each
  // parent's matrix is multiplied on the right.
  Matrix up;
  const Frame* f = from;
  // Stops at the first frame that is also on `to`'s chain. For frames C under B under A, and D
  // under A, going from C to D collects C·B and stops at A; the result is then C·B·inverse(D).
  // Without a common ancestor both chains run to their roots and meet in the world.
  while (f != nullptr && !is_ancestor_or_self(f, to)) {
    up = g::multiply(up, f->get_transform());
    f = f->get_parent();
  }
  // `to` is `from` itself, an ancestor or the world, so nothing needs inverting and a singular
  // matrix on the way does no harm.
  if (f == to) {
    out = up;
    return true;
  }
  Matrix down;
  for (const Frame* t = to; t != f; t = t->get_parent()) down = g::multiply(down, t->get_transform());
  Matrix inverse;
  if (!g::invert_affine(down, inverse)) return false;
  out = g::multiply(up, inverse);
  return true;
}

Vector row(const Matrix& m, int i) { return {m.m[i][0], m.m[i][1], m.m[i][2]}; }

void set_row(Matrix& m, int i, Vector v) {
  m.m[i][0] = v.x;
  m.m[i][1] = v.y;
  m.m[i][2] = v.z;
}

// Points are row vectors, so the left factor acts first: BEFORE applies t in the frame's own
// space, AFTER applies it in the parent's. Any other value replaces the local matrix.
Matrix combined(CombineType combine, const Matrix& local, const Matrix& t) {
  switch (combine) {
    case COMBINE_BEFORE: return g::multiply(t, local);
    case COMBINE_AFTER: return g::multiply(local, t);
    default: return t;
  }
}

}  // namespace

// The caller gets a reference of its own, apart from the one add_child takes for the parent, and
// must release it.
Frame* create_frame(Frame* parent) {
  Frame* f = new Frame();
  if (parent != nullptr) parent->add_child(f);
  return f;
}

Frame::~Frame() {
  for (Visual* v : visuals_) v->release();
  // A child may outlive this frame through other references. Its parent link is not counted, so it
  // has to be cleared or it would point at a destroyed frame.
  for (Frame* c : children_) {
    c->parent_ = nullptr;
    c->release();
  }
}

FrameArray* Frame::get_children() const { return FrameArray::create(children_); }

// Refuses this frame itself and its ancestors as child, since a cycle would make the climbs and
// move() endless. The child's local matrix is kept, so its place in the world changes with the
// parent. Adding a child again moves it to the end of the list.
bool Frame::add_child(Frame* child) {
  if (child == nullptr || is_ancestor_or_self(child, this)) return false;
  // Taken before the old parent lets go, whose reference may be the last one.
  child->add_ref();
  if (Frame* old = child->parent_) {
    auto it = std::find(old->children_.begin(), old->children_.end(), child);
    old->detach_child(static_cast<std::size_t>(it - old->children_.begin()));
  }
  children_.push_back(child);
  child->parent_ = this;
  return true;
}

bool Frame::delete_child(Frame* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return false;
  detach_child(static_cast<std::size_t>(it - children_.begin()));
  return true;
}

// Drops the parent's reference. The release comes last because it may destroy the child.
void Frame::detach_child(std::size_t index) {
  Frame* child = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  child->parent_ = nullptr;
  child->release();
}

// A visual may be listed more than once, with one reference per entry; delete_visual removes the
// first entry only.
bool Frame::add_visual(Visual* visual) {
  if (visual == nullptr) return false;
  visual->add_ref();
  visuals_.push_back(visual);
  return true;
}

bool Frame::delete_visual(Visual* visual) {
  auto it = std::find(visuals_.begin(), visuals_.end(), visual);
  if (it == visuals_.end()) return false;
  visuals_.erase(it);
  visual->release();
  return true;
}

// The gate for changes to the local matrix: one with NaN or infinity is refused and the old one
// stays.
bool Frame::commit(const Matrix& m) {
  if (!g::finite(m)) return false;
  local_ = m;
  return true;
}

// A null ref means the parent, here and in the methods below. With the frame itself as ref the
// point is in its own axes, so (0, 0, 1) moves it along its local z row.
bool Frame::set_position(const Frame* ref, Vector v) {
  Matrix to_parent;
  if (!space_to_space(ref != nullptr ? ref : parent_, parent_, to_parent)) return false;
  Matrix m = local_;
  set_row(m, 3, g::transform_point(v, to_parent));
  return commit(m);
}

bool Frame::get_position(const Frame* ref, Vector& out) const {
  Matrix to_ref;
  if (!space_to_space(this, ref != nullptr ? ref : parent_, to_ref)) return false;
  // Row 3 is where the frame's origin lands in ref's space.
  out = row(to_ref, 3);
  return true;
}

bool Frame::set_orientation(const Frame* ref, Vector dir, Vector up) {
  Matrix to_parent;
  if (!space_to_space(ref != nullptr ? ref : parent_, parent_, to_parent)) return false;
  return set_axes(g::transform_direction(dir, to_parent), g::transform_direction(up, to_parent));
}

// Takes directions in the parent's space. The new rows are unit vectors, so a scale held in the
// old matrix is lost while the translation stays.
bool Frame::set_axes(Vector dir, Vector up) {
  Vector x, y, z;
  if (!g::basis_from(dir, up, x, y, z)) return false;
  Matrix m = local_;
  set_row(m, 0, x);
  set_row(m, 1, y);
  set_row(m, 2, z);
  m.m[0][3] = m.m[1][3] = m.m[2][3] = 0;
  return commit(m);
}

bool Frame::get_orientation(const Frame* ref, Vector& dir, Vector& up) const {
  Matrix to_ref;
  if (!space_to_space(this, ref != nullptr ? ref : parent_, to_ref)) return false;
  // The rows carry the scale of the frames between, so they are normalised; one of zero length has
  // no direction and fails.
  const Vector z = row(to_ref, 2), y = row(to_ref, 1);
  const float zl = g::length(z), yl = g::length(y);
  if (zl == 0.0f || yl == 0.0f) return false;
  dir = g::scale(z, 1.0f / zl);
  up = g::scale(y, 1.0f / yl);
  return true;
}

// Brings the target's position into the parent's space, where row 3 of local_ is this frame's own
// position, and takes ref's +y as up. It fails when both positions coincide or the target lies
// straight along that up direction, because basis_from then has no answer.
bool Frame::look_at(const Frame* target, const Frame* ref) {
  Matrix target_to_parent, ref_to_parent;
  if (target == nullptr || !space_to_space(target, parent_, target_to_parent) ||
      !space_to_space(ref != nullptr ? ref : parent_, parent_, ref_to_parent))
    return false;
  const Vector dir = g::sub(row(target_to_parent, 3), row(local_, 3));
  return set_axes(dir, g::transform_direction({0, 1, 0}, ref_to_parent));
}

bool Frame::add_scale(CombineType combine, float sx, float sy, float sz) {
  return commit(combined(combine, local_, g::scaling(sx, sy, sz)));
}

bool Frame::add_translation(CombineType combine, float x, float y, float z) {
  return commit(combined(combine, local_, g::translation(x, y, z)));
}

bool Frame::add_rotation(CombineType combine, Vector axis, float theta) {
  const float l = g::length(axis);
  // Negated so that an axis with a NaN length is refused too.
  if (!(l > 0.0f) || !std::isfinite(theta)) return false;
  return commit(combined(combine, local_, g::rotation(g::scale(axis, 1.0f / l), theta)));
}

bool Frame::add_transform(CombineType combine, const Matrix& matrix) {
  return commit(combined(combine, local_, matrix));
}

// With the world as target no inverse is needed, so this returns true for frames at any depth.
bool Frame::get_world_transform(Matrix& out) const { return space_to_space(this, nullptr, out); }

// Sets the spin that move() applies. The axis is converted to the parent's space once, here, so
// later turns of ref do not alter it. With ref equal to this frame the axis stays in its own
// coordinates. A theta of 0 stops the spin.
bool Frame::set_rotation(const Frame* ref, Vector axis, float theta) {
  if (!std::isfinite(theta) || !g::finite(axis)) return false;
  if (theta == 0.0f) {
    spin_theta_ = 0;
    return true;
  }
  const Frame* r = ref != nullptr ? ref : parent_;
  bool own = r == this;
  if (!own) {
    Matrix to_parent;
    if (!space_to_space(r, parent_, to_parent)) return false;
    axis = g::transform_direction(axis, to_parent);
  }
  const float l = g::length(axis);
  if (!(l > 0.0f)) return false;
  spin_axis_ = g::scale(axis, 1.0f / l);
  spin_theta_ = theta;
  spin_own_axes_ = own;
  return true;
}

// Advances the spin by theta·delta, so 0.1 with a delta of 2 turns by 0.2 radians, then does the
// same for the whole subtree, whether or not this frame spins itself.
void Frame::move(float delta) {
  if (spin_theta_ != 0.0f) {
    const Matrix turn = g::rotation(spin_axis_, spin_theta_ * delta);
    Matrix m;
    if (spin_own_axes_) {
      m = g::multiply(turn, local_);  // about the frame's own origin: the translation stays
    } else {
      // Multiplying on the right also swings the position round the parent's origin; putting row 3
      // back leaves only the turn in place.
      m = g::multiply(local_, turn);
      set_row(m, 3, row(local_, 3));
    }
    commit(m);
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->move(delta);
}

}  // namespace host
