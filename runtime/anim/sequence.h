#pragma once
// A timeline of tweens and callbacks, itself a tween. It owns its children: they run only
// through it (their own delay places them later, their time mode and endless loops are
// ignored), and a child that is killed or loses its target is skipped.
//
//   auto s = rt::tw::NewSequence();
//   s->Append(rt::tw::Fade(group, 1, 0.2f)).AppendInterval(1.2f)
//    .Append(rt::tw::Fade(group, 0, 0.6f)).AppendCallback([this] { Hide(); });
//
// A child starts (reads its start value) when the sequence's time reaches it, and shows its end
// once the sequence's time has passed it, even when one frame jumps over it whole. A callback
// runs when the sequence's time passes its place going forward. Each new cycle of a looping
// sequence first finishes the cycle before. Steps are added before the sequence starts (in the
// tween phase after it was made); later additions are refused with an error.

#include <functional>
#include <memory>
#include <vector>

#include "runtime/anim/tween.h"

namespace rt::tw {

class Sequence final : public Tween {
 public:
  Sequence();

  Sequence& Append(Handle tween);            // after everything so far
  Sequence& Join(Handle tween);              // together with the last appended one
  Sequence& Insert(float at, Handle tween);  // at a time of its own
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);

 private:
  struct Item {
    double start;  // where its own timeline begins in the sequence
    Handle tween;  // null for a callback
    std::function<void()> callback;
  };

  // True (and an error logged) once the sequence has started.
  bool Locked() const;
  void Place(double at, Handle tween);
  void AddItem(Item item);
  void Apply(float eased, int cycle) override;
  void Rewind() override;
  void MoveTo(double position);

  std::vector<Item> items_;  // by start time, then by order of adding
  double lastStart_ = 0;
  double position_ = -1;  // where the last step left the timeline; -1 before the first
};

std::shared_ptr<Sequence> NewSequence();

}  // namespace rt::tw
