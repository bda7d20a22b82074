#pragma once
// The device's back key (Escape) and a tap on this screen's element quit the app: through the
// host when the configuration's SupportQuit is set, otherwise after the player confirms
// "Quit_Game". While another screen covers this one the key does nothing here, and the key
// release that closed the covering screen does not count either.

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/registry.h"
#include "runtime/ui/pointer_events.h"

namespace xq {

class QuitGameInAndorid final : public ZUI::UIBehaviour, public rt::IPointerClickHandler {
  RT_COMPONENT(QuitGameInAndorid, ZUI::UIBehaviour)

 public:
  void DoQuit();

  void OnPointerClick(rt::PointerEventData& data) override;
  void OnUIPause(bool cover) override;
  void OnUIResume(bool fromCover) override;

  bool isShowDialog = false;
  bool isBeCover = false;

 protected:
  void Update() override;
};

}  // namespace xq
