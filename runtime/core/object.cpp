#include "runtime/core/object.h"

namespace rt {

Object::Object() : life_(std::make_shared<detail::Life>()), life_view_(life_) {}

Object::~Object() {
  // An object freed without Destroy (a world shutting down, a builder dropping a detached
  // tree) must still read as dead through every Ref.
  life_->alive = false;
}

}  // namespace rt
