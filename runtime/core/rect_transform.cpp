/*
 * Computes where a node sits from its anchors, pivot, size delta and anchored position, and edits
 * the tree these depend on. Nothing derived is cached: rectangles, matrices and world positions
 * are worked out up the parent chain at each call, so a change to an ancestor shows at once and
 * the cost grows with depth. A node's local origin is its pivot. It is owned by its parent's child
 * list or its scene's root list, and SetParent moves that ownership before restoring the world
 * placement.
 */
#include "runtime/core/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/scene.h"
#include "runtime/core/world.h"

namespace rt {
namespace {

bool IsHalfTurn(float degrees) {
  // Sign and whole turns are dropped, so -180 and 540 both count. Only half turns about x or y
  // affect the 2D matrix, as mirrors.
  const float r = std::fmod(std::fabs(degrees), 360.0f);
  return std::fabs(r - 180.0f) < 1e-3f;
}

float Sign(float v) {
  return v < 0 ? -1.0f : 1.0f;
}

}  // namespace

RectTransform::RectTransform() = default;
RectTransform::~RectTransform() = default;

Rect RectTransform::ParentRect() const {
  // A root sees an empty rectangle at the origin, so its anchors have no effect and its size is
  // sizeDelta_ alone.
  return parent_ ? parent_->rect() : Rect{};
}

Affine2D RectTransform::ParentMatrix() const {
  return parent_ ? parent_->localToWorldMatrix() : Affine2D{};
}

Vec2 RectTransform::AnchorSpan() const {
  return Scale(ParentRect().size(), anchorMax_ - anchorMin_);
}

Vec2 RectTransform::ReferencePoint() const {
  const Rect p = ParentRect();
  const Vec2 a0 = p.min() + Scale(p.size(), anchorMin_);
  // The point, in parent space, where the pivot sits when anchoredPosition_ is zero. With a parent
  // 400 wide and pivot 0.5, p.x is -200; anchors 0.25 and 0.75 give a0 = -100 and a span of 200,
  // so a pivot of 0.5 lands at 0.
  return a0 + Scale(AnchorSpan(), pivot_);
}

Vec3 RectTransform::localPosition() const {
  const Vec2 xy = ReferencePoint() + anchoredPosition_;
  return {xy.x, xy.y, localZ_};
}

void RectTransform::set_localPosition(Vec3 p) {
  // Stored relative to the anchors, so changing them or resizing the parent later can move the
  // node.
  anchoredPosition_ = p.xy() - ReferencePoint();
  localZ_ = p.z;
}

Vec2 RectTransform::offsetMin() const {
  // With sizeDelta_ 100, pivot 0.5 and anchoredPosition_ 10, the offsets are -40 and 60.
  return anchoredPosition_ - Scale(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Scale(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::set_offsetMin(Vec2 v) {
  // Read before the fields it derives from are overwritten; this keeps the opposite corner fixed.
  // From offsets -40 and 60 at pivot 0.5, a new minimum of 0 gives sizeDelta_ 60 and
  // anchoredPosition_ 30.
  const Vec2 max = offsetMax();
  sizeDelta_ = max - v;
  anchoredPosition_ = v + Scale(sizeDelta_, pivot_);
}

void RectTransform::set_offsetMax(Vec2 v) {
  const Vec2 min = offsetMin();
  sizeDelta_ = v - min;
  anchoredPosition_ = min + Scale(sizeDelta_, pivot_);
}

void RectTransform::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {};
  anchoredPosition_ = Scale(sizeDelta_, pivot_);
}

Rect RectTransform::rect() const {
  const Vec2 size = AnchorSpan() + sizeDelta_;
  // The pivot is the origin: width 100 and pivot 0.25 give x = -25.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Affine2D RectTransform::localMatrix() const {
  // A half turn about y flips x, and one about x flips y.
  const float mx = IsHalfTurn(localEulerAngles_.y) ? -1.0f : 1.0f;
  const float my = IsHalfTurn(localEulerAngles_.x) ? -1.0f : 1.0f;
  // Applied right to left: scale, turn, mirror, move. SetWorldPlacement takes the matrix apart in
  // this order, so the two must change together.
  return Affine2D::Translate(localPosition().xy()) * Affine2D::Scale({mx, my}) *
         Affine2D::Rotate(localEulerAngles_.z) * Affine2D::Scale(localScale_.xy());
}

Affine2D RectTransform::localToWorldMatrix() const {
  return ParentMatrix() * localMatrix();
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  const Affine2D m = localToWorldMatrix();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
          m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
}

Vec2 RectTransform::TransformPoint(Vec2 local) const {
  return localToWorldMatrix().Apply(local);
}

Vec2 RectTransform::InverseTransformPoint(Vec2 world) const {
  return localToWorldMatrix().Inverse().Apply(world);
}

Vec3 RectTransform::position() const {
  const Vec2 xy = localToWorldMatrix().Apply({0, 0});
  // Depth simply adds up along the chain; scale does not affect it.
  return {xy.x, xy.y, (parent_ ? parent_->position().z : 0) + localZ_};
}

void RectTransform::set_position(Vec3 p) {
  const Vec2 local = ParentMatrix().Inverse().Apply(p.xy());
  set_localPosition({local.x, local.y, p.z - (parent_ ? parent_->position().z : 0)});
}

float RectTransform::rotationZ() const {
  if (!parent_) return localEulerAngles_.z;
  // A mirroring parent, with a negative determinant, turns its children backwards: parent 30 and
  // child 10 give 20.
  return parent_->rotationZ() +
         Sign(parent_->localToWorldMatrix().Determinant()) * localEulerAngles_.z;
}

void RectTransform::set_rotationZ(float degrees) {
  if (!parent_) {
    localEulerAngles_.z = degrees;
    return;
  }
  // The sign is its own inverse: to reach 20 under that parent, (20 - 30) * -1 = 10.
  localEulerAngles_.z =
      (degrees - parent_->rotationZ()) * Sign(parent_->localToWorldMatrix().Determinant());
}

Vec3 RectTransform::lossyScale() const {
  if (!parent_) return localScale_;
  const Vec3 p = parent_->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

bool RectTransform::ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screenPoint,
                                            Vec2* local) {
  const Affine2D m = rect.localToWorldMatrix();
  // A zero scale anywhere up the chain cannot be inverted; *local is then left untouched.
  if (m.Determinant() == 0) return false;
  *local = m.Inverse().Apply(screenPoint);
  return true;
}

// The list that owns this node, or nullptr for the top of a detached tree.
std::vector<std::unique_ptr<GameObject>>* RectTransform::Siblings() const {
  if (parent_) return &parent_->children_;
  Scene* scene = gameObject()->scene_;
  return scene ? &scene->roots_ : nullptr;
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
  GameObject* go = gameObject();
  // A detached object given a null parent is not let through here, so it reaches the error below.
  if (parent == parent_ && (parent || go->scene_)) return;
  if (go->destroyed() || (parent && parent->gameObject()->destroyed())) {
    Log::Error("SetParent: " + go->path() + " or its new parent is being destroyed");
    return;
  }
  // IsChildOf counts the node itself, so this also refuses parenting to itself. A cycle would make
  // the walks up the chain endless.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: " + parent->gameObject()->path() + " is inside " + go->path());
    return;
  }
  auto* siblings = Siblings();
  if (!siblings) {
    Log::Error("SetParent: " + go->path() + " is detached; attach it with GameObject::Attach");
    return;
  }

  // Taken while parent_ is still the old one, since these values derive from it.
  const Affine2D world = localToWorldMatrix();
  const float worldZ = position().z;
  const Vec2 size = rect().size();
  const bool wasActive = go->activeInHierarchy();

  auto it = std::find_if(siblings->begin(), siblings->end(),
                         [go](const auto& p) { return p.get() == go; });
  // Ownership is taken out first, or the erase would destroy the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings->erase(it);
  Scene* scene = go->scene();  // an object made a root stays in its tree's scene

  parent_ = parent;
  if (parent) {
    go->scene_ = nullptr;
    parent->children_.push_back(std::move(owned));
  } else {
    go->scene_ = scene ? scene : &World::Get().activeScene();
    go->scene_->roots_.push_back(std::move(owned));
  }

  // Otherwise the anchors, offsets, angles and scale stay as they are and the node is laid out
  // afresh in its new parent.
  if (worldPositionStays) SetWorldPlacement(world, worldZ, size);
  if (wasActive != go->activeInHierarchy()) go->PropagateActivation();
}

void RectTransform::SetWorldPlacement(const Affine2D& world, float worldZ, Vec2 size) {
  // The local matrix that gives the same world matrix under the current parent.
  const Affine2D q = ParentMatrix().Inverse() * world;
  const float mx = IsHalfTurn(localEulerAngles_.y) ? -1.0f : 1.0f;
  const float my = IsHalfTurn(localEulerAngles_.x) ? -1.0f : 1.0f;
  // q's linear part is mirror * rotate * scale; undo the mirror.
  const float a = mx * q.a, b = my * q.b, c = mx * q.c, d = my * q.d;
  // A matrix cannot tell scale (-1, -1) from a 180 degree turn, so the current sign of the x scale
  // is kept. Unmirrored, with a = 0, b = 2, c = -3, d = 0 and a positive sign, sx is 2, the angle
  // 90 and the y scale 3.
  const float sx = Sign(localScale_.x) * std::hypot(a, b);
  // A zero x axis leaves no angle to recover, so rotation and scale stay unchanged.
  if (sx != 0) {
    const float cs = a / sx, sn = b / sx;
    localEulerAngles_.z = static_cast<float>(std::atan2(sn, cs) * 180.0 / 3.14159265358979323846);
    localScale_.x = sx;
    // Projects the second column onto the turned y axis. Shear, as from an unevenly scaled parent,
    // has no field to hold it and drops out.
    localScale_.y = -sn * c + cs * d;
  }
  // Makes up for the new parent's span: size 100 over a span of 200 needs -100.
  sizeDelta_ = size - AnchorSpan();
  const float parentZ = parent_ ? parent_->position().z : 0;
  set_localPosition({q.tx, q.ty, worldZ - parentZ});
}

RectTransform* RectTransform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &children_[static_cast<std::size_t>(index)]->transform();
}

RectTransform* RectTransform::Find(std::string_view path) const {
  // Ends the recursion, and makes "a/" find the same node as "a".
  if (path.empty()) return const_cast<RectTransform*>(this);
  const std::size_t slash = path.find('/');
  const std::string_view step = path.substr(0, slash);
  const std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Siblings may share a name (the groups of a screen stack): the path goes on through the
  // first of them under which the rest of it is found.
  for (const auto& child : children_) {
    if (child->name() != step) continue;
    if (RectTransform* found = child->transform().Find(rest)) return found;
  }
  return nullptr;
}

RectTransform* RectTransform::FindDeep(std::string_view name) const {
  for (const auto& child : children_) {
    // Depth first: a match deep under the first child wins over a direct second child. The
    // starting node is not tested.
    if (child->name() == name) return &child->transform();
    if (RectTransform* found = child->transform().FindDeep(name)) return found;
  }
  return nullptr;
}

int RectTransform::GetSiblingIndex() const {
  const auto* siblings = Siblings();
  if (!siblings) return 0;
  for (std::size_t i = 0; i < siblings->size(); ++i) {
    if ((*siblings)[i].get() == gameObject()) return static_cast<int>(i);
  }
  return 0;
}

void RectTransform::SetSiblingIndex(int index) {
  auto* siblings = Siblings();
  if (!siblings) return;
  const int from = GetSiblingIndex();
  const int last = static_cast<int>(siblings->size()) - 1;
  // A negative index means first, one past the end means last.
  const int to = std::clamp(index, 0, last);
  if (from == to) return;
  auto begin = siblings->begin();
  if (from < to) {
    // Only the nodes between the two places shift. Moving 1 to 3 in A B C D E gives A C D B E; the
    // other branch, moving 3 to 1, gives A D B C E.
    std::rotate(begin + from, begin + from + 1, begin + to + 1);
  } else {
    std::rotate(begin + to, begin + from, begin + from + 1);
  }
}

void RectTransform::SetAsLastSibling() {
  if (const auto* siblings = Siblings()) SetSiblingIndex(static_cast<int>(siblings->size()) - 1);
}

bool RectTransform::IsChildOf(const RectTransform* ancestor) const {
  for (const RectTransform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

void RectTransform::DestroyChildren() {
  // Collected first, so the loop does not walk children_ while Destroy runs.
  std::vector<GameObject*> children;
  for (const auto& child : children_) children.push_back(child.get());
  for (GameObject* child : children) Destroy(child);
}

}  // namespace rt
