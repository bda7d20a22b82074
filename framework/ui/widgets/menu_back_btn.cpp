/*
 * Sends a button click or an Escape release to the main menu stack's Back. Awake subscribes
 * OnClick to the button on the same object, and Update calls the same OnClick for the key. The
 * latch is kept on the world rather than on a button, so all back buttons share one answer per
 * frame.
 */
#include "framework/ui/widgets/menu_back_btn.h"

#include "framework/ui/stack/mod_menu.h"
#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/time.h"
#include "runtime/core/world.h"
#include "runtime/input/input.h"
#include "runtime/ui/button.h"

namespace xq {
namespace {

// The frame whose Escape release a back button has already answered.
struct EscapeLatch {
  explicit EscapeLatch(rt::World&) {}
  // No frame has the number -1, so the first release is answered.
  int64_t answeredFrame = -1;
};

}  // namespace

void MenuBackBtn::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("destroy", destroy);
  f("dontRespondToEscapeKey", dontRespondToEscapeKey);
}

void MenuBackBtn::Awake() {
  button_ = gameObject()->GetComponent<rt::Button>();
  if (rt::Button* button = button_.get()) {
    listener_ = button->onClick.AddListener([this] { OnClick(); });
  }
}

void MenuBackBtn::OnDestroy() {
  if (rt::Button* button = button_.get()) button->onClick.RemoveListener(listener_);
}

void MenuBackBtn::OnClick() {
  if (ZUI::ModMenu* menu = ZUI::ModMenu::Ins) {
    menu->Back(destroy);
  } else {
    rt::Log::Error("MenuBackBtn on " + gameObject()->path() + ": no main stack to go back on");
  }
}

void MenuBackBtn::Update() {
  if (dontRespondToEscapeKey || TvMode::IsOn() || !rt::Input::GetKeyUp(rt::Key::Escape)) return;
  EscapeLatch& latch = rt::World::Get().Extension<EscapeLatch>();
  const int64_t frame = rt::Time::frameCount();
  if (latch.answeredFrame == frame) return;
  // Set before OnClick, so the release counts as used even when there is no stack to go back on.
  latch.answeredFrame = frame;
  OnClick();
}

}  // namespace xq
