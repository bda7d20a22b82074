#pragma once
// A notice flag that tells its parent: a parent notifies while any of its children does.

#include <functional>
#include <vector>

#include "core/client/multicast.h"

namespace xq {

class NotifyMark {
 public:
  using Listener = std::function<void(bool isNotify)>;

  NotifyMark() = default;
  // Leaves its parent (lowering its count) and lets its children go, so that neither side
  // is left pointing at a mark that is gone.
  ~NotifyMark();
  NotifyMark(const NotifyMark&) = delete;
  NotifyMark& operator=(const NotifyMark&) = delete;

  explicit operator bool() const { return IsNotify(); }
  bool IsNotify() const { return isNotify_; }
  NotifyMark* ParentMark() const { return parent_; }
  // How many children notify.
  int SubNotifyCount() const { return subNotifyCount_; }

  // The listener hears the current flag at once, then every change, while the subscription
  // is held.
  [[nodiscard]] Multicast<bool>::Subscription OnChange(Listener listener);

  // Nothing when the flag is already so; otherwise sets it, tells the parent, then the
  // listeners.
  void ChangeNotify(bool isNotify);
  // Moves this mark's share of notifying from the old parent (when any) to the new one.
  void SetParentNotify(NotifyMark* parent);
  // A child started (true) or stopped notifying.
  void OnSubNotifyChange(bool notify);
  // Stops notifying, then forgets the parent and every listener.
  void Reset();
  // Forgets the children's notifying and stops notifying.
  void CleanSub();

 private:
  bool isNotify_ = false;
  NotifyMark* parent_ = nullptr;
  std::vector<NotifyMark*> children_;
  int subNotifyCount_ = 0;
  Multicast<bool> onChange_;
};

}  // namespace xq
