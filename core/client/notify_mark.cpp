/*
 * Keeps a tree of flags in step by counting. A flip in ChangeNotify goes to the parent's
 * OnSubNotifyChange, which adjusts its count and derives its own flag from it; the climb ends at
 * the first mark whose flag stays the same. With two children notifying, one stopping takes the
 * count from 2 to 1 and the parent stays on.
 */
#include "core/client/notify_mark.h"

#include <algorithm>
#include <utility>

namespace xq {

NotifyMark::~NotifyMark() {
  SetParentNotify(nullptr);
  for (NotifyMark* child : children_) child->parent_ = nullptr;
}

Multicast<bool>::Subscription NotifyMark::OnChange(Listener listener) {
  listener(isNotify_);
  return onChange_.Subscribe(std::move(listener));
}

void NotifyMark::ChangeNotify(bool isNotify) {
  if (isNotify_ == isNotify) return;
  isNotify_ = isNotify;
  // The parent goes first, so a listener of this mark already finds the marks above it up to date.
  if (parent_) parent_->OnSubNotifyChange(isNotify_);
  onChange_.Invoke(isNotify_);
}

void NotifyMark::SetParentNotify(NotifyMark* parent) {
  if (parent == parent_) return;
  if (NotifyMark* old = std::exchange(parent_, nullptr)) {
    std::erase(old->children_, this);
    if (isNotify_) old->OnSubNotifyChange(false);
  }
  parent_ = parent;
  if (!parent_) return;
  parent_->children_.push_back(this);
  if (isNotify_) parent_->OnSubNotifyChange(true);
}

void NotifyMark::OnSubNotifyChange(bool notify) {
  // Never below zero: after CleanSub a child that was notifying may still stop.
  subNotifyCount_ = std::max(0, subNotifyCount_ + (notify ? 1 : -1));
  ChangeNotify(subNotifyCount_ > 0);
}

void NotifyMark::Reset() {
  // Done while the parent is still linked, so that its count drops too and the listeners hear this
  // last change.
  ChangeNotify(false);
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
  onChange_.Clear();
}

void NotifyMark::CleanSub() {
  subNotifyCount_ = 0;
  ChangeNotify(false);
}

}  // namespace xq
