/*
 * Plays a list of child tweens and callbacks along one timeline. The adding methods place items by
 * start time and stretch the duration to fit them. Once running, the base tween calls Apply with a
 * fraction of that duration, and MoveTo walks the items between the old position and the new one.
 * Children are rendered directly from there, so their own Advance is not part of the path.
 */
#include "runtime/anim/sequence.h"

#include <algorithm>

#include "runtime/anim/tween_manager.h"
#include "runtime/core/guard.h"
#include "runtime/core/log.h"

namespace rt::tw {
namespace {

constexpr double kSlack = 1e-6;

}  // namespace

// Linear ease makes the eased fraction equal to the share of the timeline passed; the duration
// grows from 0 as items are placed.
Sequence::Sequence() : Tween(0, Ease::linear) {}

std::shared_ptr<Sequence> NewSequence() {
  return Tweens().Make<Sequence>();
}

void Sequence::AddItem(Item item) {
  // upper_bound puts an item after those with the same start, so these run in the order they were
  // added.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double s, const Item& i) { return s < i.start; });
  items_.insert(at, std::move(item));
}

// The timeline is fixed once it plays: a callback adding to its own sequence would change the
// list being walked.
bool Sequence::Locked() const {
  if (!begun_) return false;
  Log::Error("a sequence takes no more steps once it has started");
  return true;
}

void Sequence::Place(double at, Handle tween) {
  // A tween can have one parent only and cannot contain itself. Locked comes last, so its error is
  // logged only for a tween that would otherwise be accepted.
  if (!tween || tween.get() == this || tween->parent_ || Locked()) return;
  tween->parent_ = this;
  // An endless child would give the sequence an infinite duration, so it plays one cycle.
  if (tween->loops_ < 0) tween->loops_ = 1;
  // Placed at 2 with delay 0.5 and total time 1, a child starts at 2.5 and the sequence lasts at
  // least 3.5.
  const double start = at + tween->delay_;
  set_duration(std::max<float>(Duration(), float(start + tween->TotalTime())));
  AddItem({start, std::move(tween), {}});
}

Sequence& Sequence::Append(Handle tween) {
  // Noted before Place lengthens the duration, so that a following Join gets the same start.
  lastStart_ = Duration();
  Place(lastStart_, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(Handle tween) {
  Place(lastStart_, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float at, Handle tween) {
  Place(std::max(at, 0.f), std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Locked()) return *this;
  set_duration(Duration() + std::max(seconds, 0.f));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (fn && !Locked()) AddItem({Duration(), nullptr, std::move(fn)});
  return *this;
}

void Sequence::Apply(float eased, int) {
  MoveTo(double(eased) * Duration());
}

void Sequence::MoveTo(double to) {
  const double from = position_;
  if (to == from) return;
  const bool forward = to > from;
  position_ = to;
  // Callbacks may kill or complete the sequence, or move it themselves: the rest of this
  // move is then no longer wanted.
  const auto overtaken = [&] { return !IsActive() || position_ != to; };
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (!item.tween) {
      // Neighbouring moves share the same shifted boundary, so a callback close to a frame edge
      // falls into one of them and not both.
      if (forward && from + kSlack < item.start && item.start <= to + kSlack) {
        Guarded("sequence callback", item.callback);
        if (overtaken()) return;
      }
      continue;
    }
    Tween& t = *item.tween;
    if (t.killed_) continue;
    if (!t.TargetAlive()) {
      t.killed_ = true;
      continue;
    }
    const double end = item.start + t.TotalTime();
    // Going forward, the new position must have reached the start and the old one must not have
    // passed the end; going backward the roles are swapped.
    const bool touched =
        forward ? (to + kSlack >= item.start && from < end) : (to <= end && from > item.start);
    if (!touched) continue;
    t.EnsureBegun();
    // A move from 0.5 to 3 over a child lying at 1 to 2 clamps to local time 1, so its end is
    // still shown.
    const double local = std::clamp(to - item.start, 0.0, t.TotalTime());
    t.Render(local);
    t.RunUpdate();
    if (forward && !t.completed_ && local + kSlack >= t.TotalTime()) {
      // Set before the callback, so completion is reported once until Rewind clears the flag.
      t.completed_ = true;
      t.RunComplete();
    }
    if (overtaken()) return;
  }
}

void Sequence::Rewind() {
  // lastCycle_ is already the new cycle: finish the one before in its own direction.
  const bool yoyo = loopType_ == LoopType::Yoyo;
  // On entering cycle 2, cycle 1 ran backwards and finishes at 0; on entering cycle 1, cycle 0
  // finishes at the full duration.
  const bool previousBackwards = yoyo && lastCycle_ % 2 == 0;
  MoveTo(previousBackwards ? 0 : Duration());
  // A yoyo cycle begins where the last one ended, so the position stays.
  if (yoyo) return;
  // Lies before 0, so callbacks placed at time 0 run again in the new cycle.
  position_ = -1;
  for (Item& item : items_) {
    if (item.tween) item.tween->completed_ = false;
  }
}

}  // namespace rt::tw
