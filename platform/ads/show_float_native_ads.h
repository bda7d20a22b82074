#pragma once
// Places a float or native advert over its screen element: shown `waitTime` seconds after the
// element starts, hidden when it is disabled.

#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class RectTransform;
}

namespace xq {

enum class NativeAdsType { FloatAds = 0, NativeAds = 1, Other = 2 };

class ShowFloatNativeAds : public rt::Script {
  RT_COMPONENT(ShowFloatNativeAds, rt::Script)

 public:
  float waitTime = 0;  // seconds
  NativeAdsType type = NativeAdsType::FloatAds;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  rt::Ref<rt::RectTransform> rect;
};

}  // namespace xq
