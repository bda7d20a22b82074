#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace xq {

class AsyncExt {
 public:
  using Continuation = std::function<void()>;

  // Runs `block` on each element strictly one after another: the next element starts only
  // once `block` has called the continuation it was given (at once or later); after the last
  // element `done` runs. Continuations that come at once are taken in a loop rather than
  // nested, so a long list of synchronous steps needs no deep stack. A continuation called a
  // second time is ignored.
  template <class T>
  static void ForEachAsync(std::vector<T> list, std::function<void(T&, Continuation)> block,
                           std::function<void()> done) {
    auto loop = std::make_shared<AsyncLoop<T>>(std::move(list), std::move(block), std::move(done));
    loop->Step();
  }

 private:
  template <class T>
  class AsyncLoop : public std::enable_shared_from_this<AsyncLoop<T>> {
   public:
    AsyncLoop(std::vector<T> list, std::function<void(T&, Continuation)> block,
              std::function<void()> done)
        : list_(std::move(list)), block_(std::move(block)), done_(std::move(done)) {}

    void Step() {
      advance_ = true;
      if (running_) return;  // called from inside block_: the loop below goes on
      auto self = this->shared_from_this();
      running_ = true;
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{running_};
      while (advance_) {
        advance_ = false;
        if (next_ == list_.size()) {
          if (auto done = std::exchange(done_, nullptr)) done();
          return;
        }
        T& item = list_[next_++];
        auto once = std::make_shared<bool>(false);
        block_(item, [self, once] {
          if (std::exchange(*once, true)) return;
          self->Step();
        });
      }
    }

   private:
    std::vector<T> list_;
    std::function<void(T&, Continuation)> block_;
    std::function<void()> done_;
    std::size_t next_ = 0;
    bool running_ = false;
    bool advance_ = false;
  };
};

}  // namespace xq
