#pragma once
// The back button of boards and dialogs: a click on its button closes the top group of the
// main stack (destroying its screens unless `destroy` is off). Releasing the Escape key acts as
// a click, unless dontRespondToEscapeKey is set or the client runs as the TV build (there the
// key reaches the focus navigation's cancel targets). One release closes at most one group,
// however many back buttons are on the screen.

#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Button;
}

namespace xq {

class MenuBackBtn : public rt::Script {
  RT_COMPONENT(MenuBackBtn, rt::Script)

 public:
  bool destroy = true;
  bool dontRespondToEscapeKey = false;

  void OnClick();
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  rt::Ref<rt::Button> button_;
  uint64_t listener_ = 0;
};

}  // namespace xq
