/*
 * Opens and closes groups of screens across pages and tells the screens about it. Cover and
 * Overlay pause what lies beneath, build the group, put it on its page and only then send
 * OnUIShow. Back and BackTo close through CloseTop, drop a page once it is empty and resume what
 * comes to the top. Hooks can change pages_ in the middle of a call, which is why it is checked
 * again after they run.
 */
#include "framework/ui/stack/ui_stack.h"

#include "runtime/core/fields.h"
#include "runtime/core/log.h"
#include "runtime/core/rect_transform.h"

namespace xq::ZUI {

void UIStack::Fields(rt::FieldVisitor& f) {
  UIPool::Fields(f);
  f("CreateGroupObject", CreateGroupObject);
}

// Returned by value, so Overlay keeps the group beneath alive while its pause hooks run, even if
// one of them closes it.
UIGroupPtr UIStack::TopGroup() const {
  if (pages_.empty() || pages_.back()->empty()) return nullptr;
  return pages_.back()->Last();
}

void UIStack::LogNothingToClose() const {
  rt::Log::Error("没有任何界面可以回退");
}

// Pages are held by pointer, so the returned reference stays valid when pages_ grows.
UIPage& UIStack::PushPage() {
  pages_.push_back(std::make_unique<UIPage>());
  return *pages_.back();
}

void UIStack::PopPage() {
  pages_.pop_back();
}

UIItem UIStack::TemplateToUIItem(const std::shared_ptr<rt::Template>& tpl,
                                 rt::RectTransform* parent) {
  rt::GameObject* ins = Spawn(tpl);
  if (ins && parent) ins->transform().SetParent(parent, true);
  return UIItem(tpl, ins);
}

UIGroupPtr UIStack::Overlay(const Templates& templates, const rt::Args& args) {
  if (pages_.empty()) PushPage();
  if (UIGroupPtr beneath = TopGroup()) beneath->SendBeenOverlay();
  auto group = std::make_shared<UIGroup>(*this, templates);
  // The page is looked up again: a pause hook may have opened or closed pages.
  if (pages_.empty()) PushPage();
  pages_.back()->Groups().push_back(group);
  // The group is already listed, so a show hook that calls Back closes this group and not the one
  // beneath.
  group->SendEnterStack(args);
  return group;
}

UIGroupPtr UIStack::Cover(const Templates& templates, bool /*destroyBefore*/,
                          const rt::Args& args) {
  if (!pages_.empty()) {
    UIPage* below = pages_.back().get();
    below->SendBeenCover();
    // A pause hook may have closed that page's last group, and the page with it.
    if (!pages_.empty() && pages_.back().get() == below) below->SetInstancesActive(false);
  }
  UIPage& page = PushPage();
  auto group = std::make_shared<UIGroup>(*this, templates);
  page.Groups().push_back(group);
  group->SendEnterStack(args);
  return group;
}

// Takes the top group off its page, closes its screens and gives them back to the pool.
UIGroupPtr UIStack::CloseTop(bool destroy) {
  UIGroupPtr group = pages_.back()->Last();
  // Taken off before the hooks run, so a close hook already sees the next group as the top. The
  // local pointer keeps this one alive through both calls below.
  pages_.back()->Groups().pop_back();
  group->SendLeaveStack();
  group->Despawn(destroy);
  return group;
}

// Needs at least one page. Instances are switched on first so that OnUIResume finds them active,
// the mirror of Cover, which pauses before it hides.
void UIStack::UncoverTopPage() {
  UIPage& page = *pages_.back();
  page.SetInstancesActive(true);
  page.SendDeCover();
}

// With pages [A, B] and [C], the first Back closes C, drops its page and resumes A and B from
// cover. The second closes B and resumes only A, from overlay. The third closes A and empties the
// stack, unless A is the root group.
void UIStack::Back(bool destroy) {
  if (pages_.empty() || pages_.back()->empty() || TopGroup() == rootGroup) {
    LogNothingToClose();
    return;
  }
  CloseTop(destroy);
  if (pages_.empty()) return;
  if (!pages_.back()->empty()) {
    pages_.back()->Last()->SendDeOverlay();
    return;
  }
  PopPage();
  if (pages_.empty()) return;
  UncoverTopPage();
}

// Resumes wait until the loop ends, so groups passed on the way are not resumed just to be closed.
// With pages [A, B, C] and [D], BackTo(A) closes D, C and B; A then hears OnUIResume(true) for the
// page and OnUIResume(false) for the groups above it.
void UIStack::BackTo(const UIGroupPtr& group, bool destroy) {
  if (pages_.empty()) {
    rt::Log::Error("fail");
    return;
  }
  if (TopGroup() == group) return;
  UIGroupPtr target = group;
  bool pageUncovered = false;
  // Speaks only of the page now on top, so it is reset whenever a page is dropped.
  bool groupRemoved = false;
  while (!pages_.empty() && TopGroup() != target) {
    if (pages_.back()->empty()) {
      PopPage();
      pageUncovered = true;
      groupRemoved = false;
      continue;
    }
    if (TopGroup() == rootGroup) {
      LogNothingToClose();
      // The root group replaces a target that was not found above it, so the resume at the end
      // goes to the group that is really on top.
      target = rootGroup;
      break;
    }
    CloseTop(destroy);
    if (pages_.empty()) return;
    if (pages_.back()->empty()) {
      PopPage();
      if (pages_.empty()) return;
      pageUncovered = true;
      groupRemoved = false;
    } else {
      groupRemoved = true;
    }
  }
  if (pages_.empty()) return;
  if (pageUncovered) UncoverTopPage();
  if (groupRemoved && target) target->SendDeOverlay();
}

}  // namespace xq::ZUI
