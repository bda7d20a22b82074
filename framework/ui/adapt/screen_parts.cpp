/*
 * Fills or places single elements. The texture and the scaling are done once, in Awake and Start,
 * while FullScreen fits on enabling, on its own size changes and after each ScreenFit event,
 * reading the rectangles ScreenFit has set. It goes through world coordinates because its parent
 * need not be the game area.
 */
#include "framework/ui/adapt/screen_parts.h"

#include <algorithm>
#include <array>

#include "framework/ui/adapt/screen_fit.h"
#include "framework/update/uresources.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/raw_image.h"

namespace xq {
namespace {

// The rectangle's world bounds: left, bottom, right, top.
std::array<float, 4> WorldBounds(const rt::RectTransform& rect) {
  // Corners 0 and 2 are opposite; min and max keep the order right for a mirrored rectangle.
  const auto c = rect.GetWorldCorners();
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
          std::max(c[0].y, c[2].y)};
}

}  // namespace

void LoadFieldTexture::Awake() {
  if (auto* image = gameObject()->GetComponent<rt::RawImage>()) {
    image->texture = UResources::Load<rt::Texture2D>(Path);
  }
}

void ScaleTools::Fields(rt::FieldVisitor& f) {
  f("rect", rect, rt::Optional);
  f("parentRect", parentRect, rt::Optional);
  f("scale", scale);
  f("ScaleObject", ScaleObject);
}

void ScaleTools::Start() {
  // With no rect set, parentRect is replaced as well, even if it was filled in.
  if (!rect) {
    rect = transform();
    parentRect = transform()->parent();
  }
  rt::RectTransform* own = rect.get();
  const rt::RectTransform* parent = parentRect.get();
  // sizeDelta.y is the divisor below, so at zero the element stays as it is. A parent 800 high
  // over 400 gives scale 2, applied to width and height alike.
  if (!own || !parent || own->sizeDelta().y == 0) return;
  scale = parent->rect().height / own->sizeDelta().y;
  if (ScaleObject) {
    const rt::Vec3 s = own->localScale();
    own->set_localScale({s.x * scale, s.y * scale, s.z * scale});
  } else {
    own->set_sizeDelta(own->sizeDelta() * scale);
  }
}

void FullScreen::Fields(rt::FieldVisitor& f) {
  f("ExtendToTop", ExtendToTop);
  f("ExtendToBottom", ExtendToBottom);
  f("ExtendToLeft", ExtendToLeft);
  f("ExtendToRight", ExtendToRight);
}

void FullScreen::OnEnable() {
  rt::Ref<FullScreen> self(this);
  listener_ = ScreenFit::OnViewSizeChange.AddListener([self] {
    if (FullScreen* full = self.get()) full->Fit();
  });
  // ScreenFit may have fitted before this object was enabled, so it does not wait for the next
  // event.
  Fit();
}

void FullScreen::OnDisable() {
  ScreenFit::OnViewSizeChange.RemoveListener(listener_);
}

void FullScreen::Fit() {
  const ScreenFit* fit = ScreenFit::Ins;
  rt::RectTransform* parent = transform()->parent();
  if (!fit || !fit->GameArea || !parent) return;
  auto bounds = WorldBounds(*fit->GameArea);
  if (const rt::RectTransform* safe = fit->SafeArea.get()) {
    const auto inner = WorldBounds(*safe);
    if (!ExtendToLeft) bounds[0] = inner[0];
    if (!ExtendToBottom) bounds[1] = inner[1];
    if (!ExtendToRight) bounds[2] = inner[2];
    if (!ExtendToTop) bounds[3] = inner[3];
  }
  const rt::Vec2 low = parent->InverseTransformPoint({bounds[0], bounds[1]});
  const rt::Vec2 high = parent->InverseTransformPoint({bounds[2], bounds[3]});
  const rt::Vec2 size{std::max(0.0f, high.x - low.x), std::max(0.0f, high.y - low.y)};
  rt::RectTransform& me = *transform();
  me.set_anchorMin({0.5f, 0.5f});
  me.set_anchorMax({0.5f, 0.5f});
  me.set_sizeDelta(size);
  // localPosition is where the pivot lies: low (-300, -500) with size 600 x 1000 gives (0, 0) for
  // a central pivot, and low itself for pivot (0, 0).
  const rt::Vec2 at = low + rt::Scale(size, me.pivot());
  me.set_localPosition({at.x, at.y, me.localPosition().z});
}

}  // namespace xq
