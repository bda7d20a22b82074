#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/log.h"

namespace xq {

// A list of callbacks raised together. Each subscription is an object that unsubscribes when
// it goes away, so a destroyed owner is never called back; it may outlive the multicast.
template <class... Args>
class Multicast {
  struct Entry {
    uint64_t id;
    std::function<void(Args...)> callback;
  };
  struct State {
    std::vector<Entry> entries;
    uint64_t lastId = 0;
  };

 public:
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
      if (this != &other) {
        Reset();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
      }
      return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
      if (auto state = state_.lock()) {
        std::erase_if(state->entries, [this](const Entry& e) { return e.id == id_; });
      }
      state_.reset();
      id_ = 0;
    }
    bool Active() const { return !state_.expired(); }

   private:
    friend class Multicast;
    Subscription(std::weak_ptr<State> state, uint64_t id) : state_(std::move(state)), id_(id) {}

    std::weak_ptr<State> state_;
    uint64_t id_ = 0;
  };

  Multicast() = default;
  // Subscriptions still held elsewhere see their multicast gone.
  ~Multicast() { state_->entries.clear(); }
  Multicast(const Multicast&) = delete;
  Multicast& operator=(const Multicast&) = delete;

  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> callback) {
    state_->entries.push_back({++state_->lastId, std::move(callback)});
    return Subscription(state_, state_->lastId);
  }

  // Calls every callback subscribed now, in order, except those unsubscribed meanwhile. One
  // that throws is logged and the others still run. A callback may end the multicast itself
  // (its owner goes away): the call stops there.
  void Invoke(Args... args) const {
    const std::shared_ptr<State> state = state_;
    const std::vector<Entry> entries = state->entries;
    for (const Entry& entry : entries) {
      if (!Subscribed(*state, entry.id)) continue;
      try {
        entry.callback(args...);
      } catch (const std::exception& e) {
        rt::Log::Error(std::string("A callback threw: ") + e.what());
      } catch (...) {
        rt::Log::Error("A callback threw");
      }
    }
  }

  std::size_t Count() const { return state_->entries.size(); }
  // Drops every subscription; one still held then does nothing.
  void Clear() { state_->entries.clear(); }

 private:
  static bool Subscribed(const State& state, uint64_t id) {
    for (const Entry& e : state.entries) {
      if (e.id == id) return true;
    }
    return false;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace xq
