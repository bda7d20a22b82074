#pragma once
// Ref<T>: a non-owning reference to a scene object that reads as null once it is destroyed.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "runtime/core/object.h"

namespace rt {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly, as for pointers
  Ref(T* object)          // NOLINT: so are raw pointers
      : object_(object), life_(object ? object->life() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)  // NOLINT
      : Ref(static_cast<T*>(other.get())) {}

  // The object, or nullptr when empty or destroyed.
  T* get() const { return life_ && life_->alive ? object_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }

  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }

  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* Checked() const {
    T* p = get();
    if (!p) {
      throw DeadObject(std::string(life_ ? "destroyed " : "empty reference to ") +
                       typeid(T).name());
    }
    return p;
  }

  T* object_ = nullptr;
  std::shared_ptr<const detail::Life> life_;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
}  // namespace detail

}  // namespace rt
