#pragma once
// The placement of an object inside its parent's rectangle, and the links of the tree.
//
// With the parent's rect P (in the parent's local space, relative to its pivot; a root's
// parent rect is the empty rect at the origin):
//   A0 = P.min + P.size * anchorMin,  A1 = P.min + P.size * anchorMax
//   size = (A1 - A0) + sizeDelta
//   localPosition.xy = A0 + (A1 - A0) * pivot + anchoredPosition
//   rect = (-pivot * size, size)
// The local matrix is translate(localPosition) * mirror * rotate(z) * scale, where a half
// turn about x or y mirrors the other axis and any other x/y angle is stored but not drawn.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/math.h"

namespace rt {

class RectTransform final : public Component {
 public:
  RectTransform();
  ~RectTransform() override;
  static constexpr std::string_view kTypeName = "RectTransform";
  std::string_view TypeName() const override { return kTypeName; }

  Vec2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vec2 v) { anchorMin_ = v; }
  Vec2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vec2 v) { anchorMax_ = v; }
  Vec2 pivot() const { return pivot_; }
  void set_pivot(Vec2 v) { pivot_ = v; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void set_anchoredPosition(Vec2 v) { anchoredPosition_ = v; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vec2 v) { sizeDelta_ = v; }
  Vec3 localEulerAngles() const { return localEulerAngles_; }
  void set_localEulerAngles(Vec3 v) { localEulerAngles_ = v; }
  Vec3 localScale() const { return localScale_; }
  void set_localScale(Vec3 v) { localScale_ = v; }

  // Setting these solves for anchoredPosition and sizeDelta; the anchors stay.
  Vec3 localPosition() const;
  void set_localPosition(Vec3 p);
  Vec2 offsetMin() const;  // lower-left corner relative to A0
  void set_offsetMin(Vec2 v);
  Vec2 offsetMax() const;  // upper-right corner relative to A1
  void set_offsetMax(Vec2 v);
  // Fills the parent: anchors (0,0)-(1,1) and zero offsets.
  void Stretch();

  Rect rect() const;
  Affine2D localMatrix() const;
  Affine2D localToWorldMatrix() const;
  // Lower-left, upper-left, upper-right, lower-right, in world space.
  std::array<Vec2, 4> GetWorldCorners() const;
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  // World placement. z is the sum of local z values; the world rotation is the z angle, with
  // the sense of rotation turned by every mirroring ancestor; the world scale is the product
  // of the local scales (exact while no ancestor rotates).
  Vec3 position() const;
  void set_position(Vec3 p);
  float rotationZ() const;
  void set_rotationZ(float degrees);
  Vec3 lossyScale() const;

  // For a screen-space canvas, whose world space is screen pixels: the screen point in the
  // rect's local space; false when the rect has no area to map into.
  static bool ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screenPoint, Vec2* local);

  // Solves the local values so that the rect has this world matrix and size under its
  // present parent; the mirror flags of the x/y angles stay as they are.
  void SetWorldPlacement(const Affine2D& world, float worldZ, Vec2 size);

  // Tree. A null parent makes the object a root of its scene.
  RectTransform* parent() const { return parent_; }
  // With worldPositionStays the four world corners are kept: position, rotation and scale are
  // solved against the new parent and sizeDelta against its anchors.
  void SetParent(RectTransform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  RectTransform* GetChild(int index) const;
  // "a/b/c": direct children by exact name at each step, inactive included; where siblings
  // share a name, the first under which the whole path is found.
  RectTransform* Find(std::string_view path) const;
  // The first object of that name in the subtree below, depth-first.
  RectTransform* FindDeep(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // True for this transform and every one below `ancestor`.
  bool IsChildOf(const RectTransform* ancestor) const;
  void DestroyChildren();

 private:
  friend class GameObject;
  friend class Scene;
  friend class World;

  Rect ParentRect() const;
  Affine2D ParentMatrix() const;
  Vec2 AnchorSpan() const;      // A1 - A0
  Vec2 ReferencePoint() const;  // A0 + (A1 - A0) * pivot
  // The container that owns this object (its parent's children or its scene's roots).
  std::vector<std::unique_ptr<GameObject>>* Siblings() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  float localZ_ = 0;
  Vec3 localEulerAngles_{};
  Vec3 localScale_{1, 1, 1};

  RectTransform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;

  bool sizeKnown_ = false;  // the layout phase has recorded lastSize_
  Vec2 lastSize_{};
};

}  // namespace rt
