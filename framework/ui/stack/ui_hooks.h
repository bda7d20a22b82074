#pragma once
// What screens hear from the pool and the stack. The stack calls these on the components of
// an instance's root object only; components on child objects hear nothing.

#include "runtime/core/args.h"

namespace xq::ZUI {

// Called by the pool, in this order: when an instance is taken for use, and when it is given
// back (before it is hidden or destroyed).
class IUIPoolBehaviour {
 public:
  virtual ~IUIPoolBehaviour() = default;
  virtual void OnUISpawned() = 0;
  virtual void OnUIDespawn() = 0;
};

// Called by the stack, in this order: shown with its open arguments, then any number of
// pauses and resumes (cover: its page was covered by a new page; otherwise a group was laid
// over its own), then closed.
class IUIStackBehaviour {
 public:
  virtual ~IUIStackBehaviour() = default;
  virtual void OnUIShow(const rt::Args& args) = 0;
  virtual void OnUIClose() = 0;
  virtual void OnUIPause(bool cover) = 0;
  virtual void OnUIResume(bool fromCover) = 0;
  // The typed receiver of the open arguments, run right after OnUIShow; none by default.
  virtual rt::ArgsReceiver* ShowArgsReceiver() { return nullptr; }
};

}  // namespace xq::ZUI
