#pragma once
// A screen stack: a stack of pages, each an ordered list of groups of screen instances.
//
// Cover opens a new page: every screen of the page below is paused (cover true) and hidden.
// Overlay opens a group on the top page: only the group beneath it is paused (cover false)
// and it stays visible. Back closes the top group; BackTo closes groups until a given one is
// on top. Closed instances go back to the pool (or are destroyed), and what becomes the top
// is resumed. Every hook runs synchronously inside the call, so a hook that opens or closes
// screens nests inside it.
//
// The stack sets no drawing order of its own: every instance it spawns or reuses becomes the
// last child of its parent, so what was opened later is drawn above.

#include <memory>
#include <vector>

#include "framework/ui/stack/ui_group.h"
#include "framework/ui/stack/ui_pool.h"
#include "runtime/core/args.h"

namespace xq::ZUI {

class UIStack : public UIPool {
 public:
  using Templates = std::vector<std::shared_ptr<rt::Template>>;

  // Each group gets a container object of its own, stretched over the stack's object.
  bool CreateGroupObject = true;
  // The group that is never closed (the start screen's), or none.
  UIGroupPtr rootGroup;

  // `destroyBefore` changes nothing. Both return the new group, which callers keep to come
  // back to it with BackTo. What a typed receiver throws (an argument mismatch) reaches the
  // caller; the group is then already on the stack.
  UIGroupPtr Cover(const Templates& templates, bool destroyBefore, const rt::Args& args);
  UIGroupPtr Overlay(const Templates& templates, const rt::Args& args);
  // Closes the top group, unless there is none or it is the root group (logged).
  virtual void Back(bool destroy);
  // Closes groups until `group` is on top; a group that is not on the stack closes everything
  // down to the root group (logged) and resumes that one.
  void BackTo(const UIGroupPtr& group, bool destroy);

  // An instance of `tpl` from the pool, moved under `parent` when one is given (keeping its
  // world placement), wrapped in a new item.
  UIItem TemplateToUIItem(const std::shared_ptr<rt::Template>& tpl, rt::RectTransform* parent);
  // Called once the group's instances are in place.
  virtual void OnUIGroupCreated(UIGroup& /*uiGroup*/) {}

  const std::vector<std::unique_ptr<UIPage>>& Pages() const { return pages_; }
  // The last group of the top page, or none.
  UIGroupPtr TopGroup() const;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void LogNothingToClose() const;

 private:
  UIPage& PushPage();
  void PopPage();
  // Shows the top page again and resumes each of its screens (cover true).
  void UncoverTopPage();
  UIGroupPtr CloseTop(bool destroy);

  std::vector<std::unique_ptr<UIPage>> pages_;
};

}  // namespace xq::ZUI
