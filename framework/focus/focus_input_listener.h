#pragma once
// Turns the remote control's keys into ten events, one per push: a held arrow or axis raises
// its direction once until released, and OK releases come at most once every 0.1 s of real
// time.
#include "framework/ui/stack/singleton.h"
#include "runtime/core/event.h"
#include "runtime/core/registry.h"

namespace xq::ZPlugin::Focus {

class FocusInputListener : public Singleton<FocusInputListener> {
  RT_COMPONENT(FocusInputListener, Singleton<FocusInputListener>)

 public:
  static constexpr double kOkInterval = 0.1;
  static constexpr float kAxisThreshold = 0.1f;

  rt::Event<> OnLeft, OnRight, OnUp, OnDown;
  rt::Event<> OnPointerDown, OnPointerUp;
  rt::Event<> OnBackDown, OnBackUp;
  rt::Event<> OnMenu, OnHome;
  double delayTime = 0;
  bool IsRight = false, IsLeft = false, IsUp = false, IsDown = false;

 protected:
  void Update() override;
};

}  // namespace xq::ZPlugin::Focus
