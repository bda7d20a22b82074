#pragma once
// The world's running tweens, advanced in the tween phase in the order they were made.

#include <memory>
#include <utility>
#include <vector>

#include "runtime/anim/tween.h"

namespace rt {
class World;
}

namespace rt::tw {

class TweenManager {
 public:
  explicit TweenManager(World& world);
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Makes a tween and starts running it.
  template <class T, class... A>
  std::shared_ptr<T> Make(A&&... args) {
    auto tween = std::make_shared<T>(std::forward<A>(args)...);
    Add(tween);
    return tween;
  }
  void Add(Handle tween);

  int Kill(const Object* target, bool complete);
  void KillAll();
  // Tweens running on their own (not inside a sequence).
  std::size_t activeCount() const;

  int64_t frame() const;

 private:
  void Run();

  World& world_;
  std::vector<Handle> running_;
};

// The running world's tweens (throws std::logic_error when no world runs).
TweenManager& Tweens();

}  // namespace rt::tw
