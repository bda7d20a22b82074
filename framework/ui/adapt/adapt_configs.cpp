/*
 * Carries layout settings between live components, config structs and JSON. From takes them from a
 * component and ApplyTo puts them back, while ToJson and FromJson form a pair that must agree on
 * keys and on the order of array elements. Vectors travel as plain number arrays, written by
 * Numbers and read by ReadVec2 and ReadVec3. Fields hands the members to a visitor under names
 * that differ from some JSON keys.
 */
#include "framework/ui/adapt/adapt_configs.h"

#include <initializer_list>
#include <string_view>

#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/grid_layout_group.h"
#include "runtime/ui/layout/layout_element.h"

namespace xq {

namespace {

// The vector overloads below spread their components into this one, so {0.5, 1} is written as
// [0.5, 1] with x first.
JArrayPtr Numbers(std::initializer_list<float> values) {
  JArrayPtr array = JArray::New();
  for (float v : values) array->Add(v);
  return array;
}
JArrayPtr Numbers(rt::Vec2 v) {
  return Numbers({v.x, v.y});
}
JArrayPtr Numbers(rt::Vec3 v) {
  return Numbers({v.x, v.y, v.z});
}

// Takes the first two elements and ignores further ones: [1, 2, 3] reads as {1, 2}.
rt::Vec2 ReadVec2(const JObjectPtr& json, std::string_view key) {
  const JArrayPtr a = json[key]->AsArray();
  return {a[0]->AsFloat(), a[1]->AsFloat()};
}
rt::Vec3 ReadVec3(const JObjectPtr& json, std::string_view key) {
  const JArrayPtr a = json[key]->AsArray();
  return {a[0]->AsFloat(), a[1]->AsFloat(), a[2]->AsFloat()};
}

}  // namespace

RectTransformAdaptConfig RectTransformAdaptConfig::From(const rt::RectTransform& rect) {
  RectTransformAdaptConfig c;
  c.isActive = rect.gameObject()->activeSelf();
  c.localPosition = rect.localPosition();
  c.sizeDelta = rect.sizeDelta();
  c.anchorMin = rect.anchorMin();
  c.anchorMax = rect.anchorMax();
  c.pivot = rect.pivot();
  c.localEulerAngles = rect.localEulerAngles();
  c.localScale = rect.localScale();
  // The rectangle's anchored position has two components; z is filled with 0 here and dropped
  // again by xy() in ApplyTo. A z that came from JSON is therefore kept in the config but never
  // reaches a rectangle.
  c.anchoredPosition = {rect.anchoredPosition().x, rect.anchoredPosition().y, 0};
  return c;
}

// FromJson looks up these same keys, so a key renamed here must be renamed there too, and JSON
// written earlier would then no longer read.
JObjectPtr RectTransformAdaptConfig::ToJson() const {
  JObjectPtr json = JObject::New();
  json->Add("active", isActive);
  json->Add("localPosition", Numbers(localPosition));
  json->Add("sizeDelta", Numbers(sizeDelta));
  json->Add("anchorMin", Numbers(anchorMin));
  json->Add("anchorMax", Numbers(anchorMax));
  json->Add("pivot", Numbers(pivot));
  json->Add("localEulerAngles", Numbers(localEulerAngles));
  json->Add("localScale", Numbers(localScale));
  json->Add("anchoredPosition", Numbers(anchoredPosition));
  return json;
}

RectTransformAdaptConfig RectTransformAdaptConfig::FromJson(const JObjectPtr& json) {
  // The struct's defaults do not stand in for missing keys: each member is overwritten from the
  // JSON or the read throws.
  RectTransformAdaptConfig c;
  c.isActive = json["active"]->AsBool();
  c.localPosition = ReadVec3(json, "localPosition");
  c.sizeDelta = ReadVec2(json, "sizeDelta");
  c.anchorMin = ReadVec2(json, "anchorMin");
  c.anchorMax = ReadVec2(json, "anchorMax");
  c.pivot = ReadVec2(json, "pivot");
  c.localEulerAngles = ReadVec3(json, "localEulerAngles");
  c.localScale = ReadVec3(json, "localScale");
  c.anchoredPosition = ReadVec3(json, "anchoredPosition");
  return c;
}

void RectTransformAdaptConfig::ApplyTo(rt::RectTransform& rect) const {
  // The local position goes first and the anchored position last, so where both bear on the same
  // placement the anchored one has the final word.
  rect.set_localPosition(localPosition);
  rect.set_sizeDelta(sizeDelta);
  rect.set_anchorMin(anchorMin);
  rect.set_anchorMax(anchorMax);
  rect.set_pivot(pivot);
  rect.set_localEulerAngles(localEulerAngles);
  rect.set_localScale(localScale);
  rect.set_anchoredPosition(anchoredPosition.xy());
}

void RectTransformAdaptConfig::Fields(rt::FieldVisitor& f) {
  // The visitor gets the member's name, "isActive", while the JSON key for the same flag is
  // "active".
  f("isActive", isActive);
  f("localPosition", localPosition);
  f("sizeDelta", sizeDelta);
  f("anchorMin", anchorMin);
  f("anchorMax", anchorMax);
  f("pivot", pivot);
  f("localEulerAngles", localEulerAngles);
  f("localScale", localScale);
  f("anchoredPosition", anchoredPosition);
}

LayoutAdaptorConfig LayoutAdaptorConfig::From(const rt::GridLayoutGroup& grid) {
  LayoutAdaptorConfig c;
  c.Padding = grid.padding;
  c.CellSize = grid.cellSize;
  c.Spacing = grid.spacing;
  // The enums are held as ints, which lets the header do with a forward declaration of the grid
  // and puts plain numbers into the JSON.
  c.Corner = static_cast<int>(grid.startCorner);
  c.Axis = static_cast<int>(grid.startAxis);
  c.Constraint = static_cast<int>(grid.constraint);
  c.ConstraintCount = grid.constraintCount;
  return c;
}

JObjectPtr LayoutAdaptorConfig::ToJson() const {
  JObjectPtr json = JObject::New();
  JArrayPtr padding = JArray::New();
  // FromJson reads this array by position, so left 1, right 2, top 3, bottom 4 must be written as
  // [1, 2, 3, 4]. A changed order would still parse but would swap the sides.
  for (int v : {Padding.left, Padding.right, Padding.top, Padding.bottom}) padding->Add(v);
  json->Add("padding", padding);
  json->Add("cellSize", Numbers(CellSize));
  json->Add("spacing", Numbers(Spacing));
  json->Add("corner", Corner);
  json->Add("axis", Axis);
  json->Add("constraint", Constraint);
  json->Add("constraintCount", ConstraintCount);
  return json;
}

LayoutAdaptorConfig LayoutAdaptorConfig::FromJson(const JObjectPtr& json) {
  LayoutAdaptorConfig c;
  const JArrayPtr padding = json["padding"]->AsArray();
  c.Padding.left = padding[0]->AsInt();
  c.Padding.right = padding[1]->AsInt();
  c.Padding.top = padding[2]->AsInt();
  c.Padding.bottom = padding[3]->AsInt();
  c.CellSize = ReadVec2(json, "cellSize");
  c.Spacing = ReadVec2(json, "spacing");
  c.Corner = json["corner"]->AsInt();
  c.Axis = json["axis"]->AsInt();
  c.Constraint = json["constraint"]->AsInt();
  c.ConstraintCount = json["constraintCount"]->AsInt();
  return c;
}

void LayoutAdaptorConfig::ApplyTo(rt::GridLayoutGroup& grid) const {
  grid.padding = Padding;
  grid.cellSize = CellSize;
  grid.spacing = Spacing;
  // Reverses the casts in From: a Corner of 2 becomes the enumerator whose value is 2. Stored
  // configs thus depend on the numbering of the grid's enums staying the same.
  grid.startCorner = static_cast<rt::GridLayoutGroup::Corner>(Corner);
  grid.startAxis = static_cast<rt::GridLayoutGroup::Axis>(Axis);
  grid.constraint = static_cast<rt::GridLayoutGroup::Constraint>(Constraint);
  grid.constraintCount = ConstraintCount;
}

void LayoutAdaptorConfig::Fields(rt::FieldVisitor& f) {
  // These names start with a capital, unlike the JSON keys: "CellSize" here is "cellSize" in
  // ToJson.
  f("Padding", Padding);
  f("CellSize", CellSize);
  f("Spacing", Spacing);
  f("Corner", Corner);
  f("Axis", Axis);
  f("Constraint", Constraint);
  f("ConstraintCount", ConstraintCount);
}

// This config has no ApplyTo; LayoutElementAdaptor reads isIgnore and sets it on the element
// itself.
LayoutElementConfig LayoutElementConfig::From(const rt::LayoutElement& element) {
  LayoutElementConfig c;
  c.isIgnore = element.ignoreLayout();
  return c;
}

}  // namespace xq
