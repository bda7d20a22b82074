/*
 * Turns an image's settings into a draw command. The detail text collects the sprite name, the
 * slicing or fill state and the aspect mark, while the corners are replaced when the sprite's
 * proportions have to be kept. Both the field list and the detail text take their fill method
 * names from one table, so the two read alike.
 */
#include "runtime/ui/image.h"

#include <algorithm>
#include <sstream>

#include "runtime/assets/sprite.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/draw_command.h"

namespace rt {
namespace {

// Indexed by the value of FillMethod, so the order here must follow the enum.
constexpr const char* kFillNames[] = {"horizontal", "vertical", "radial90", "radial180",
                                      "radial360"};

}  // namespace

void Image::set_fillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

void Image::SetNativeSize() {
  // Without a sprite there is no size to take, and the rect stays as it is.
  if (!sprite) return;
  RectTransform* t = transform();
  const Rect r = sprite->rect();
  // A stretched rect keeps its anchors: the size delta makes up the difference.
  const Vec2 span = t->rect().size() - t->sizeDelta();
  // With a rect 300 wide and a size delta of -20, the anchors span 320; a sprite 100 wide then
  // gets a delta of -220.
  t->set_sizeDelta(Vec2{r.width, r.height} - span);
}

// An empty filled image draws nothing.
bool Image::Draws() const {
  return !(type == Type::Filled && fillAmount_ <= 0);
}

void Image::Fill(DrawCommand& c) const {
  std::ostringstream detail;
  detail << "sprite=" << (sprite ? sprite->name() : std::string("none"));
  if (type == Type::Sliced) detail << " sliced";
  if (type == Type::Filled) {
    detail << " filled=" << kFillNames[int(fillMethod)] << ":" << fillOrigin << ":" << fillAmount_
           << (fillClockwise ? "" : ":ccw");
  }
  // The height test keeps the division below from dividing by zero. A sliced image keeps filling
  // the whole rect.
  if (preserveAspect && sprite && type != Type::Sliced && sprite->rect().height > 0) {
    const RectTransform* t = transform();
    const Rect box = t->rect();
    const float aspect = sprite->rect().width / sprite->rect().height;
    Vec2 size{box.width, box.width / aspect};
    // Full width is tried first, full height when that is too tall: a square sprite in a 200 by
    // 100 box would be 200 high, so it becomes 100 by 100.
    if (size.y > box.height) size = {box.height * aspect, box.height};
    const Vec2 min = box.center() - size / 2;
    const Vec2 max = min + size;
    c.corners = {t->TransformPoint(min), t->TransformPoint({min.x, max.y}), t->TransformPoint(max),
                 t->TransformPoint({max.x, min.y})};
    detail << " aspect";
  }
  c.detail = detail.str();
}

void Image::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", sprite, Optional);
  f("imageType", type, {"simple", "sliced", "filled"});
  f("fillMethod", fillMethod,
    {kFillNames[0], kFillNames[1], kFillNames[2], kFillNames[3], kFillNames[4]});
  f("fillOrigin", fillOrigin);
  f("fillAmount", fillAmount_);
  f("fillClockwise", fillClockwise);
  f("preserveAspect", preserveAspect);
}

std::string Image::Describe() const {
  return sprite ? sprite->name() : std::string();
}

}  // namespace rt
