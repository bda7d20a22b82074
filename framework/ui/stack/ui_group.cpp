/*
 * Builds the instances of one open call and passes stack events down to their scripts. A page
 * calls its groups, a group calls its items in order, and an item calls the hooks it gathered from
 * its root object at construction. Before each hook the item checks that the component is still
 * alive, because an earlier hook may have destroyed it.
 */
#include "framework/ui/stack/ui_group.h"

#include "framework/ui/stack/ui_hooks.h"
#include "framework/ui/stack/ui_stack.h"
#include "runtime/core/guard.h"
#include "runtime/core/rect_transform.h"

namespace xq::ZUI {

// The hook list is taken once, so a behaviour added to the root later hears nothing. A null
// instance, left by a template that could not be built, gives an item without hooks whose sends do
// nothing.
UIItem::UIItem(std::shared_ptr<rt::Template> tpl, rt::GameObject* instance)
    : template_(std::move(tpl)), instance_(instance) {
  if (!instance) return;
  for (IUIStackBehaviour* b : instance->GetComponents<IUIStackBehaviour>()) {
    // The interface does not derive from Component, so the cast finds the component behind it. The
    // Ref made from that component is what later tells whether the bare behaviour pointer may
    // still be used.
    if (auto* c = dynamic_cast<rt::Component*>(b)) UiStackBehaviours.push_back({c, b});
  }
}

template <class F>
void UIItem::ForEachHook(const char* name, F&& call) {
  if (!instance_) return;
  for (const Hook& h : UiStackBehaviours) {
    if (rt::Component* c = h.component.get())
      rt::GuardedHook(name, *c, [&] { call(*h.behaviour); });
  }
}

void UIItem::SendEnterStack(const rt::Args& args) {
  if (!instance_) return;
  for (const Hook& h : UiStackBehaviours) {
    rt::Component* c = h.component.get();
    if (!c) continue;
    rt::GuardedHook("OnUIShow", *c, [&] { h.behaviour->OnUIShow(args); });
    // OnUIShow may have destroyed its own component, which would leave h.behaviour dangling for
    // the receiver call.
    if (!h.component) continue;
    // This runs outside the guard so that an argument mismatch reaches the code that opened the
    // screen. A throw also ends the loop: if the second of three hooks throws here, the third gets
    // no OnUIShow.
    if (rt::ArgsReceiver* receiver = h.behaviour->ShowArgsReceiver()) receiver->Invoke(args);
  }
}

void UIItem::SendLeaveStack() {
  ForEachHook("OnUIClose", [](IUIStackBehaviour& b) { b.OnUIClose(); });
}
void UIItem::SendBeenOverlay() {
  ForEachHook("OnUIPause", [](IUIStackBehaviour& b) { b.OnUIPause(false); });
}
void UIItem::SendDeOverlay() {
  ForEachHook("OnUIResume", [](IUIStackBehaviour& b) { b.OnUIResume(false); });
}
void UIItem::SendBeenCover() {
  ForEachHook("OnUIPause", [](IUIStackBehaviour& b) { b.OnUIPause(true); });
}
void UIItem::SendDeCover() {
  ForEachHook("OnUIResume", [](IUIStackBehaviour& b) { b.OnUIResume(true); });
}

UIGroup::UIGroup(UIStack& stack, const std::vector<std::shared_ptr<rt::Template>>& templates)
    : stack_(&stack) {
  // Stays null when the stack makes no containers, and the instances then remain directly under
  // the stack's object.
  rt::RectTransform* parent = nullptr;
  if (stack.CreateGroupObject) {
    rt::GameObject* container = rt::GameObject::Create("Group", stack.transform());
    container->transform().Stretch();
    container->transform().set_pivot({0.5f, 0.5f});
    container_ = container;
    parent = &container->transform();
  }
  for (const auto& tpl : templates) items_.push_back(stack.TemplateToUIItem(tpl, parent));
  // The group is not on a page yet and no shared_ptr owns it, so an override gets only a reference
  // and runs before OnUIShow.
  stack.OnUIGroupCreated(*this);
}

void UIGroup::Despawn(bool destroy) {
  // With destroy false the pool moves each instance under its own object, so the instances have
  // left the container before it is destroyed. Dead instances arrive as null, which the pool
  // ignores.
  for (UIItem& item : items_) Stack().Despawn(item.Instance(), destroy);
  if (rt::GameObject* container = container_.get()) rt::Destroy(container);
}

void UIGroup::SetInstancesActive(bool active) {
  for (UIItem& item : items_) {
    if (rt::GameObject* ins = item.Instance()) ins->SetActive(active);
  }
}

void UIGroup::Send(void (UIItem::*hook)()) {
  for (UIItem& item : items_) (item.*hook)();
}

void UIGroup::SendEnterStack(const rt::Args& args) {
  for (UIItem& item : items_) item.SendEnterStack(args);
}
void UIGroup::SendLeaveStack() {
  Send(&UIItem::SendLeaveStack);
}
void UIGroup::SendBeenOverlay() {
  Send(&UIItem::SendBeenOverlay);
}
void UIGroup::SendDeOverlay() {
  Send(&UIItem::SendDeOverlay);
}
void UIGroup::SendBeenCover() {
  Send(&UIItem::SendBeenCover);
}
void UIGroup::SendDeCover() {
  Send(&UIItem::SendDeCover);
}

// Copies of the list: a hook may open or close groups, and each group stays alive meanwhile.
void UIPage::SendBeenCover() {
  for (const UIGroupPtr& g : std::vector<UIGroupPtr>(groups_)) g->SendBeenCover();
}
void UIPage::SendDeCover() {
  for (const UIGroupPtr& g : std::vector<UIGroupPtr>(groups_)) g->SendDeCover();
}
void UIPage::SetInstancesActive(bool active) {
  for (const UIGroupPtr& g : groups_) g->SetInstancesActive(active);
}

}  // namespace xq::ZUI
