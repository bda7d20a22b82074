/*
 * Sizes the canvas, game area, skin and safe-area panel from the screen's pixel size. Update calls
 * Check until it passes and then does the first Resize; after that, size changes and the skin's
 * event lead back to Resize. Resize works out one pixel-to-canvas scale and sets the game area
 * before the panel, which is cut to it. OnViewSizeChange comes last, so listeners read finished
 * rectangles.
 */
#include "framework/ui/adapt/screen_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/main_thread.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/screen.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/canvas_scaler.h"

namespace xq {
namespace {

// A limit of zero width gives rate 0, which Resize takes as no tall limit.
float Rate(rt::Vec2 limit) {
  return limit.x != 0 ? limit.y / limit.x : 0;
}

std::string RectText(rt::Rect r) {
  char text[128];
  std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width,
                r.height);
  return text;
}

// Sets the rectangle's height as laid out under its present anchors.
void SetHeight(rt::RectTransform& rect, float height) {
  // sizeDelta is measured against the span of the anchors, so only the difference is added: height
  // 1000 with sizeDelta.y -200 becomes height 1500 with sizeDelta.y 300.
  rt::Vec2 size = rect.sizeDelta();
  size.y += height - rect.rect().height;
  rect.set_sizeDelta(size);
}

void Centre(rt::RectTransform& rect) {
  rect.set_anchorMin({0.5f, 0.5f});
  rect.set_anchorMax({0.5f, 0.5f});
}

}  // namespace

rt::Rect SafeRectInCanvas(rt::Rect safe, rt::Vec2 screen, float scale, rt::Rect gameArea,
                          bool bottomMargin) {
  // The height gains what y loses, so the top edge stays: y 100, height 1800 becomes y 0, height
  // 1900.
  if (!bottomMargin && safe.y > 0) {
    safe.height += safe.y;
    safe.y = 0;
  }
  // On a 1000 x 2000 screen at scale 0.5, the pixels {0, 100, 1000, 1800} become {-250, -450, 500,
  // 900}.
  const rt::Rect canvas{(safe.x - screen.x / 2) * scale, (safe.y - screen.y / 2) * scale,
                        safe.width * scale, safe.height * scale};
  const float left = std::max(canvas.x, gameArea.x);
  const float bottom = std::max(canvas.y, gameArea.y);
  const float right = std::min(canvas.x + canvas.width, gameArea.x + gameArea.width);
  const float top = std::min(canvas.y + canvas.height, gameArea.y + gameArea.height);
  if (right <= left || top <= bottom) return {};
  return {left, bottom, right - left, top - bottom};
}

void ScreenFit::Fields(rt::FieldVisitor& f) {
  f("Canvas", Canvas, rt::Optional);
  f("LandscapeResolution", LandscapeResolution);
  f("PortraitResolution", PortraitResolution);
  f("BottomMargin", BottomMargin);
  f("GameArea", GameArea, rt::Optional);
  f("SafeArea", SafeArea, rt::Optional);
}

const AdaptorResolution& ScreenFit::Current() const {
  return rt::Screen::orientation() == rt::Orientation::Landscape ? LandscapeResolution
                                                                 : PortraitResolution;
}

rt::Vec2 ScreenFit::GetMainGameViewSize() {
  return {static_cast<float>(rt::Screen::width()), static_cast<float>(rt::Screen::height())};
}

void ScreenFit::Awake() {
  Ins = this;
  scaler_ = gameObject()->GetComponent<rt::CanvasScaler>();
  for (rt::Component* c : gameObject()->GetComponentsInChildren<rt::Component>(true)) {
    // The first component that implements IScreenSkin is taken. skin_ is a plain pointer to it, so
    // later code tests skinComponent_ first to see whether it still exists.
    if (auto* skin = dynamic_cast<IScreenSkin*>(c)) {
      skin_ = skin;
      skinComponent_ = c;
      rt::Ref<ScreenFit> self(this);
      skinListener_ = skin->SkinChanged().AddListener([self] {
        if (ScreenFit* fit = self.get(); fit && fit->fited_) fit->Resize();
      });
      break;
    }
  }
}

void ScreenFit::OnEnable() {
  rt::Ref<ScreenFit> self(this);
  // Size changes are ignored while disabled, so a check follows one frame after enabling.
  rt::NextFrame([self] {
    if (ScreenFit* fit = self.get()) fit->OnRectTransformDimensionsChange();
  });
}

void ScreenFit::OnDestroy() {
  if (skinComponent_ && skin_) skin_->SkinChanged().RemoveListener(skinListener_);
  if (Ins == this) Ins = nullptr;
}

void ScreenFit::Update() {
  if (fited_ || !Check()) return;
  Resize();
  fited_ = true;
}

// The canvas changes size twice on a turn (the screen, then the new reference resolution the
// fit sets), and the fit depends only on the screen: one fit per screen change is enough.
void ScreenFit::OnRectTransformDimensionsChange() {
  if (!fited_ || !isActiveAndEnabled()) return;
  if (GetMainGameViewSize() == lastSize_ && rt::Screen::safeArea() == lastSafeArea_) return;
  Resize();
}

bool ScreenFit::Check() const {
  if (!Canvas || !GameArea) return false;
  if (Rate(Tall()) < Rate(Wide())) {
    rt::Log::Error("ScreenFit: Tall rate < Wide rate!");
    return false;
  }
  // A NaN width means no safe area is known yet; Update asks again next frame.
  return !std::isnan(rt::Screen::safeArea().width);
}

void ScreenFit::Resize() {
  const rt::Vec2 screen = GetMainGameViewSize();
  // Recorded before the reference resolution is set, so the canvas change that follows compares
  // equal and starts no second fit.
  lastSize_ = screen;
  lastSafeArea_ = rt::Screen::safeArea();
  const rt::Vec2 reference = ReferenceResolution();
  if (scaler_) scaler_->referenceResolution = reference;
  const float w = screen.x, h = screen.y, rw = reference.x, rh = reference.y;
  if (w <= 0 || h <= 0 || rw <= 0 || rh <= 0) return;

  float scale = 0;
  rt::Vec2 scaled{}, area{};
  // A screen taller than the reference is matched by width, any other by height. With a 1080 x
  // 1920 reference, 1080 x 2400 gives scale 1 and a 1080 x 2400 canvas, which a Tall of (1, 2)
  // limits to a 1080 x 2160 game area; 1600 x 2000 gives scale 0.96 and 1536 x 1920 for both.
  if (h / w > rh / rw) {
    scale = rw / w;
    scaled = {rw, h * scale};
    const float tallRate = Rate(Tall());
    area = h / w >= tallRate && tallRate > 0 ? rt::Vec2{rw, rw * tallRate} : scaled;
  } else {
    scale = rh / h;
    scaled = {w * scale, rh};
    area = scaled;
  }
  if (rt::RectTransform* game = GameArea.get()) {
    Centre(*game);
    game->set_sizeDelta(area);
  }
  FitSkin(scaled, w > h);
  FitSafeArea(scale, screen);
  OnViewSizeChange.Invoke();
}

void ScreenFit::FitSkin(rt::Vec2 scaled, bool landscape) {
  if (!skinComponent_ || !skin_) return;
  rt::RectTransform* skin = skin_->SkinObject();
  if (!skin) return;
  SetHeight(*skin, landscape ? scaled.x * 2 : scaled.y);
  rt::Vec3 at = skin->localPosition();
  // With a central pivot this puts the top of the landscape skin at the top of the canvas: for
  // 1920 x 1080 the height is 3840 and y is 540 - 1920 = -1380.
  at.y = landscape ? scaled.y / 2 - scaled.x : 0;
  skin->set_localPosition(at);
}

void ScreenFit::FitSafeArea(float scale, rt::Vec2 screen) {
  rt::RectTransform* panel = SafeArea.get();
  rt::RectTransform* game = GameArea.get();
  if (!panel || !game) return;
  const rt::Rect safePixels = rt::Screen::safeArea();
  rt::Log::Info("SafeArea: " + RectText(safePixels));
  const rt::Vec2 gameSize = game->rect().size();
  const rt::Vec2 gameAt = game->localPosition().xy();
  const rt::Rect gameRect{gameAt.x - gameSize.x / 2, gameAt.y - gameSize.y / 2, gameSize.x,
                          gameSize.y};
  const rt::Rect safe = SafeRectInCanvas(safePixels, screen, scale, gameRect, BottomMargin);
  const rt::Vec2 reference = ReferenceResolution();
  Centre(*panel);
  panel->set_anchoredPosition(safe.empty() ? rt::Vec2{} : safe.center() - gameAt);
  float panelScale = 1;
  rt::Vec2 size{safe.width, safe.height};
  // A panel short of the reference size is laid out larger and scaled down. With 1080 x 1800 free
  // and a 1080 x 1920 reference, the height rate 0.9375 is the smaller, so the panel is 1152 x
  // 1920 and shows as 1080 x 1800.
  if (safe.width < reference.x || safe.height < reference.y) {
    const float fw = safe.width / reference.x, fh = safe.height / reference.y;
    if (fw <= 0 || fh <= 0) {
      // Nothing to fit into: shrunk to nothing rather than sized by 0 / 0.
      panelScale = 0;
      size = reference;
    } else if (fw < fh) {
      panelScale = fw;
      size = {reference.x, safe.height / fw};
    } else {
      panelScale = fh;
      size = {safe.width / fh, reference.y};
    }
  }
  panel->set_sizeDelta(size);
  panel->set_localScale({panelScale, panelScale, 1});
}

}  // namespace xq
