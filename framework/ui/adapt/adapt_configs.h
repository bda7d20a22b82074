#pragma once
// The per-orientation settings the adaptors apply: a rectangle's placement, a grid layout's
// arrangement and a layout element's ignore flag. Each can be taken from a live component.
#include "framework/json/jtoken.h"
#include "runtime/core/fields.h"
#include "runtime/core/math.h"
#include "runtime/ui/layout/rect_offset.h"

namespace rt {
class GridLayoutGroup;
class LayoutElement;
class RectTransform;
}  // namespace rt

namespace xq {

// The base of the configs stored as JSON. Reading uses the strict accessors: a missing key,
// a wrong kind or a short array throws the JSON model's error.
struct AdaptConfig {};

struct RectTransformAdaptConfig : AdaptConfig {
  bool isActive = true;
  rt::Vec3 localPosition{};
  rt::Vec2 sizeDelta{100, 100};
  rt::Vec2 anchorMin{0.5f, 0.5f};
  rt::Vec2 anchorMax{0.5f, 0.5f};
  rt::Vec2 pivot{0.5f, 0.5f};
  rt::Vec3 localEulerAngles{};
  rt::Vec3 localScale{1, 1, 1};
  rt::Vec3 anchoredPosition{};

  static RectTransformAdaptConfig From(const rt::RectTransform& rect);
  // In the order position, size, anchors, pivot, rotation, scale, anchored position; the
  // recorded active flag is not applied.
  void ApplyTo(rt::RectTransform& rect) const;
  // "active", "localPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot",
  // "localEulerAngles", "localScale", "anchoredPosition".
  JObjectPtr ToJson() const;
  static RectTransformAdaptConfig FromJson(const JObjectPtr& json);
  void Fields(rt::FieldVisitor& f);
};

struct LayoutAdaptorConfig : AdaptConfig {
  rt::RectOffset Padding;
  rt::Vec2 CellSize{100, 100};
  rt::Vec2 Spacing{};
  int Corner = 0;      // upper left, upper right, lower left, lower right
  int Axis = 0;        // horizontal, vertical
  int Constraint = 0;  // flexible, fixed column count, fixed row count
  int ConstraintCount = 2;

  static LayoutAdaptorConfig From(const rt::GridLayoutGroup& grid);
  void ApplyTo(rt::GridLayoutGroup& grid) const;
  // "padding" [left, right, top, bottom], "cellSize", "spacing", "corner", "axis",
  // "constraint", "constraintCount".
  JObjectPtr ToJson() const;
  static LayoutAdaptorConfig FromJson(const JObjectPtr& json);
  void Fields(rt::FieldVisitor& f);
};

struct LayoutElementConfig {
  bool isIgnore = false;

  static LayoutElementConfig From(const rt::LayoutElement& element);
  void Fields(rt::FieldVisitor& f) { f("isIgnore", isIgnore); }
};

}  // namespace xq
