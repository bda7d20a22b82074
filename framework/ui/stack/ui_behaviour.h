#pragma once
// The base of every screen: a script that hears the pool's and the stack's hooks (all empty
// here). A screen that takes typed open arguments declares a method for them and returns it
// from ShowArgsReceiver:
//
//   void OnUIShowArgs(std::optional<std::string> title, std::function<void()> onDone);
//   rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&MyDialog::OnUIShowArgs); }
//
// A count or type mismatch between the open arguments and the method throws rt::ArgsMismatch
// to whoever opened the screen.

#include <memory>
#include <string>

#include "framework/ui/stack/ui_hooks.h"
#include "runtime/core/args.h"
#include "runtime/core/script.h"

namespace xq::ZUI {

class UIBehaviour : public rt::Script, public IUIPoolBehaviour, public IUIStackBehaviour {
 public:
  void OnUISpawned() override {}
  void OnUIDespawn() override {}
  void OnUIShow(const rt::Args& /*args*/) override {}
  void OnUIClose() override {}
  void OnUIPause(bool /*cover*/) override {}
  void OnUIResume(bool /*fromCover*/) override {}

 protected:
  // The receiver of `method`, made once per screen.
  template <class C, class... P>
  rt::ArgsReceiver* ShowArgs(void (C::*method)(P...)) {
    if (!showArgs_) {
      showArgs_ =
          rt::BindArgs(static_cast<C*>(this), method, std::string(TypeName()) + "::OnUIShowArgs");
    }
    return showArgs_.get();
  }

 private:
  std::unique_ptr<rt::ArgsReceiver> showArgs_;
};

}  // namespace xq::ZUI
