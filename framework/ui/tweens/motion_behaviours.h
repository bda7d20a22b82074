#pragma once
// Objects that keep moving by themselves, each frame by a rate times the frame time.

#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

// Turns by `eulerAngle` degrees a second, on scaled time (real time without timeScale).
class Rotate : public rt::Script {
  RT_COMPONENT(Rotate, rt::Script)

 public:
  rt::Vec3 eulerAngle{};
  bool timeScale = true;

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Update() override;
};

// Moves its local position by `speed` a second (scaled time).
class Move : public rt::Script {
  RT_COMPONENT(Move, rt::Script)

 public:
  rt::Vec3 speed{0, 0, 10};

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Update() override;
};

}  // namespace xq
