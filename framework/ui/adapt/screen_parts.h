#pragma once
// Small template components around the fit: a raw image loading its picture by resource path,
// an element scaled to its parent's height, and an element laid over the game area with the
// sides it does not extend drawn in to the safe area.
#include <string>

#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class RectTransform;
}

namespace xq {

class LoadFieldTexture : public rt::Script {
  RT_COMPONENT(LoadFieldTexture, rt::Script)

 public:
  std::string Path;

  void Fields(rt::FieldVisitor& f) override { f("Path", Path); }

 protected:
  void Awake() override;
};

class ScaleTools : public rt::Script {
  RT_COMPONENT(ScaleTools, rt::Script)

 public:
  rt::Ref<rt::RectTransform> rect;
  rt::Ref<rt::RectTransform> parentRect;
  float scale = 1;
  bool ScaleObject = false;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Start() override;
};

class FullScreen : public rt::Script {
  RT_COMPONENT(FullScreen, rt::Script)

 public:
  bool ExtendToTop = true;
  bool ExtendToBottom = true;
  bool ExtendToLeft = true;
  bool ExtendToRight = true;

  // Places the element over the game area (the sides not extended at the safe area's).
  void Fit();
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override { Fit(); }

 private:
  rt::Event<>::ListenerId listener_ = 0;
};

}  // namespace xq
