#pragma once
// Screens for the stack's tests: each writes the hooks it hears, as "<label> <hook>", into
// one journal.

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ui/stack/single_ui_behaviour.h"
#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_stack.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"

namespace xq::ZUI::testing {

// The object behind a pointer a test expects to be set; throws when it is not.
template <class T>
T& Must(T* p) {
  if (!p) throw std::runtime_error("expected an object, found none");
  return *p;
}

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

template <class Base>
class Recording : public Base {
 public:
  std::string label;

  void Fields(rt::FieldVisitor& f) override {
    Base::Fields(f);
    f("label", label);
  }
  void OnUISpawned() override { Note("spawned"); }
  void OnUIDespawn() override { Note("despawn"); }
  void OnUIShow(const rt::Args& args) override {
    Base::OnUIShow(args);
    Note("show");
  }
  void OnUIClose() override {
    Base::OnUIClose();
    Note("close");
  }
  void OnUIPause(bool cover) override { Note(cover ? "pause cover" : "pause"); }
  void OnUIResume(bool fromCover) override { Note(fromCover ? "resume cover" : "resume"); }

 private:
  void Note(const char* hook) { Journal().push_back(label + " " + hook); }
};

class HookRecorder final : public Recording<UIBehaviour> {
  RT_COMPONENT(HookRecorder, Recording<UIBehaviour>)
};

class SingleScreen final : public Recording<SingleUiBehaviour<SingleScreen>> {
  RT_COMPONENT(SingleScreen, Recording<SingleUiBehaviour<SingleScreen>>)
};

// A screen that closes itself on its stack when its page is covered.
class LeavesWhenCovered final : public Recording<UIBehaviour> {
  RT_COMPONENT(LeavesWhenCovered, Recording<UIBehaviour>)

 public:
  void OnUIPause(bool cover) override {
    Recording::OnUIPause(cover);
    if (cover) Must(gameObject()->GetComponentInParent<UIStack>()).Back(true);
  }
};

// A screen with a typed receiver of its open arguments.
class ArgsScreen final : public UIBehaviour {
  RT_COMPONENT(ArgsScreen, UIBehaviour)

 public:
  std::string title;
  int count = 0;

  void OnUIShowArgs(std::string t, int n) {
    title = std::move(t);
    count = n;
  }
  rt::ArgsReceiver* ShowArgsReceiver() override { return ShowArgs(&ArgsScreen::OnUIShowArgs); }
};

class TestStack final : public UIStack {
  RT_COMPONENT(TestStack, UIStack)
};

}  // namespace xq::ZUI::testing
