#pragma once
// A scene component reachable through T::Ins while it exists. Nothing is made on demand: Ins
// is null until such a component has awoken; a later one takes Ins over, and a destroyed one
// clears it only while it still holds it.

#include "runtime/core/script.h"

namespace xq {

template <class T>
class Singleton : public rt::Script {
 public:
  static inline T* Ins = nullptr;

 protected:
  void Awake() override { Ins = static_cast<T*>(this); }
  void OnDestroy() override {
    if (Ins == static_cast<T*>(this)) Ins = nullptr;
  }
};

}  // namespace xq
