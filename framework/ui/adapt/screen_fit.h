#pragma once
// Fits the main canvas to the screen: the reference resolution of the current orientation,
// a game area between the two aspect limits, a safe-area panel inside the notch-free part of
// the screen, and the background skin's height. Every fit ends with OnViewSizeChange.
//
// The first fit waits until the limits check out and the platform reports a safe area; after
// it the canvas refits whenever its rectangle changes size or the skin changes.
#include <string_view>

#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace rt

namespace xq {

// The aspect limits ((width, height); their rate is height / width) and the reference
// resolution of one orientation.
struct AdaptorResolution {
  rt::Vec2 Tall{};
  rt::Vec2 Wide{};
  rt::Vec2 ReferenceResolution{};

  void Fields(rt::FieldVisitor& f) {
    f("Tall", Tall);
    f("Wide", Wide);
    f("ReferenceResolution", ReferenceResolution);
  }
};

// The background skin under the canvas, as the fit sees it: the object it sizes and the event
// it refits on. The skin listener of the client implements it; with none the step is skipped.
class IScreenSkin {
 public:
  virtual ~IScreenSkin() = default;
  virtual rt::RectTransform* SkinObject() = 0;
  virtual rt::Event<>& SkinChanged() = 0;
};

class ScreenFit : public rt::Script {
  RT_COMPONENT(ScreenFit, rt::Script)

 public:
  static inline ScreenFit* Ins = nullptr;
  static inline rt::Event<> OnViewSizeChange;

  rt::Ref<rt::Canvas> Canvas;
  AdaptorResolution LandscapeResolution;
  AdaptorResolution PortraitResolution;
  bool BottomMargin = true;
  rt::Ref<rt::RectTransform> GameArea;
  rt::Ref<rt::RectTransform> SafeArea;

  const AdaptorResolution& Current() const;
  rt::Vec2 Tall() const { return Current().Tall; }
  rt::Vec2 Wide() const { return Current().Wide; }
  rt::Vec2 ReferenceResolution() const { return Current().ReferenceResolution; }
  // The screen size in pixels.
  static rt::Vec2 GetMainGameViewSize();
  rt::Vec2 lastSize() const { return lastSize_; }
  bool fited() const { return fited_; }

  bool Check() const;
  void Resize();

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override;

 private:
  void FitSkin(rt::Vec2 scaled, bool landscape);
  void FitSafeArea(float scale, rt::Vec2 screen);

  rt::Vec2 lastSize_{};
  rt::Rect lastSafeArea_{};
  bool fited_ = false;
  rt::Ref<rt::CanvasScaler> scaler_;
  IScreenSkin* skin_ = nullptr;
  rt::Ref<rt::Component> skinComponent_;
  rt::Event<>::ListenerId skinListener_ = 0;
};

// The safe area in canvas units: the pixel rectangle (origin at the lower left) moved to the
// screen's centre and scaled, cut down to the game area's rectangle; the empty rectangle at the
// origin when they do not overlap. Without the bottom margin a raised safe area reaches down
// to the bottom edge.
rt::Rect SafeRectInCanvas(rt::Rect safePixels, rt::Vec2 screen, float scale, rt::Rect gameArea,
                          bool bottomMargin);

}  // namespace xq
