#pragma once
// A headless world with navigation on and small screens of focusable buttons built in code.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/focus/focus_item.h"
#include "framework/focus/focus_manager.h"
#include "framework/focus/focus_root.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/image.h"

namespace xq::testing {

namespace Focus = ZPlugin::Focus;

class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    canvas = rt::GameObject::Create("Canvas");
    canvas->AddComponent<rt::Canvas>();
    manager = Focus::FocusManager::Ins();
    manager->SetEnable(true);
  }

  // A stretched scope under the canvas.
  rt::GameObject* Scope(const std::string& name, int priority = 0, int layer = 0) {
    rt::GameObject* go = rt::GameObject::Create(name, &canvas->transform());
    go->transform().Stretch();
    auto* root = go->AddComponent<Focus::FocusRoot>();
    root->PriorityLevel = priority;
    root->RootLayer = layer;
    return go;
  }

  // A 100 x 100 button centred at `pos` with a focus item of type T; its clicks are counted.
  template <class T = Focus::FocusItem>
  T* Item(rt::GameObject* parent, const std::string& name, rt::Vec2 pos) {
    rt::GameObject* go = rt::GameObject::Create(name, &parent->transform());
    go->transform().set_anchoredPosition(pos);
    go->transform().set_sizeDelta({100, 100});
    go->AddComponent<rt::Image>();
    go->AddComponent<rt::Button>()->onClick.AddListener([this, name] { ++clicks[name]; });
    return go->AddComponent<T>();
  }

  // Steps until the manager has chosen (items register two frames after they are enabled).
  void Settle() { w.Step(5); }

  std::string Current() const {
    const Focus::FocusItem* item = manager->CurrentFocusItem();
    return item ? item->name() : "(none)";
  }

  void Press(rt::Key key) {
    w.Key(key);
    w.Step();
  }

  rt::test::World w;
  rt::GameObject* canvas = nullptr;
  Focus::FocusManager* manager = nullptr;
  std::map<std::string, int> clicks;
};

}  // namespace xq::testing
