#pragma once
// The controls that the Back, Menu and Home keys reach, and objects shown only with
// navigation on (or off). A screen puts a FocusCancelItem on its close control so that Back
// closes it; while a FocusShieldCancelItem is enabled Back reaches only the top scope's.
#include "framework/focus/focus_root.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq::ZPlugin::Focus {

class FocusCancelItem : public rt::Script {
  RT_COMPONENT(FocusCancelItem, rt::Script)

 public:
  rt::Ref<FocusRoot> Root;

  void OnBackDown() {}
  void OnBackUp();
  void Fields(rt::FieldVisitor& f) override { f("Root", Root, rt::Optional); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  rt::Routine FindRootLater();
};

class FocusShieldCancelItem : public rt::Behaviour {
  RT_COMPONENT(FocusShieldCancelItem, rt::Behaviour)

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class FocusMenuItem : public rt::Behaviour {
  RT_COMPONENT(FocusMenuItem, rt::Behaviour)

 public:
  void OnMenu();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class FocusHomeItem : public rt::Behaviour {
  RT_COMPONENT(FocusHomeItem, rt::Behaviour)

 public:
  void OnHome();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class EnableOnFocusable : public rt::Behaviour {
  RT_COMPONENT(EnableOnFocusable, rt::Behaviour)

 protected:
  void OnEnable() override;
};

class DisableOnFocusable : public rt::Behaviour {
  RT_COMPONENT(DisableOnFocusable, rt::Behaviour)

 protected:
  void OnEnable() override;
};

}  // namespace xq::ZPlugin::Focus
