#pragma once
// What one open call put on a stack: a group of template instances, each wrapped in an item
// that knows the hook components of its root object. Pages are lists of groups, bottom first.

#include <memory>
#include <vector>

#include "runtime/assets/template.h"
#include "runtime/core/args.h"
#include "runtime/core/component.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"

namespace xq::ZUI {

class IUIStackBehaviour;
class UIStack;

class UIItem {
 public:
  UIItem(std::shared_ptr<rt::Template> tpl, rt::GameObject* instance);

  const std::shared_ptr<rt::Template>& Template() const { return template_; }
  // The spawned object; null once destroyed.
  rt::GameObject* Instance() const { return instance_.get(); }

  // Each calls its hook on every live hook component, in component order; nothing happens
  // once the instance is gone. What the typed receiver of SendEnterStack throws goes to the
  // caller; what a hook throws is logged.
  void SendEnterStack(const rt::Args& args);
  void SendLeaveStack();
  void SendBeenOverlay();
  void SendDeOverlay();
  void SendBeenCover();
  void SendDeCover();

 private:
  struct Hook {
    rt::Ref<rt::Component> component;
    IUIStackBehaviour* behaviour;
  };
  template <class F>
  void ForEachHook(const char* name, F&& call);

  std::shared_ptr<rt::Template> template_;
  rt::Ref<rt::GameObject> instance_;
  std::vector<Hook> UiStackBehaviours;
};

class UIGroup {
 public:
  // Spawns an instance of each template from the stack's pool, in order, inside a container
  // object of its own when the stack makes them; then tells the stack (OnUIGroupCreated).
  UIGroup(UIStack& stack, const std::vector<std::shared_ptr<rt::Template>>& templates);

  UIStack& Stack() const { return *stack_; }
  // The group's own container object, or null.
  rt::GameObject* Container() const { return container_.get(); }
  std::vector<UIItem>& Items() { return items_; }
  // The first component of type T on the root of one of its live instances, in item order.
  template <class T>
  T* GetComponent() const {
    for (const UIItem& item : items_) {
      if (rt::GameObject* ins = item.Instance()) {
        if (T* t = ins->GetComponent<T>()) return t;
      }
    }
    return nullptr;
  }

  // Gives every instance back to the pool, then destroys the container.
  void Despawn(bool destroy);
  void SetInstancesActive(bool active);

  void SendEnterStack(const rt::Args& args);
  void SendLeaveStack();
  void SendBeenOverlay();
  void SendDeOverlay();
  void SendBeenCover();
  void SendDeCover();

 private:
  void Send(void (UIItem::*hook)());

  UIStack* stack_;
  rt::Ref<rt::GameObject> container_;
  std::vector<UIItem> items_;
};

using UIGroupPtr = std::shared_ptr<UIGroup>;

class UIPage {
 public:
  std::vector<UIGroupPtr>& Groups() { return groups_; }
  bool empty() const { return groups_.empty(); }
  const UIGroupPtr& Last() const { return groups_.back(); }

  void SendBeenCover();
  void SendDeCover();
  void SetInstancesActive(bool active);

 private:
  std::vector<UIGroupPtr> groups_;
};

}  // namespace xq::ZUI
