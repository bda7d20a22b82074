#pragma once
// The base of everything that lives in the scene tree (game objects and their components).
// Its lifetime flag is shared with every Ref to it, so a Ref reads as null the moment the
// object is destroyed, while the memory itself is kept until the end of the frame.

#include <memory>
#include <stdexcept>
#include <string>

namespace rt {

class Object;

namespace detail {
struct Life {
  bool alive = true;
};
}  // namespace detail

// Thrown when code reaches through a Ref whose object is gone (or that was never set).
struct DeadObject : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual const std::string& name() const = 0;
  virtual void set_name(std::string name) = 0;

  // True from the moment Destroy() began on this object (or on an ancestor).
  bool destroyed() const { return destroying_; }

  const std::shared_ptr<const detail::Life>& life() const { return life_view_; }

 protected:
  Object();

 private:
  friend class World;
  void MarkDestroying() { destroying_ = true; }
  void Kill() { life_->alive = false; }

  bool destroying_ = false;
  std::shared_ptr<detail::Life> life_;
  std::shared_ptr<const detail::Life> life_view_;
};

// Destroys a game object with its subtree, or one component. See World for the rules.
void Destroy(Object* object);

}  // namespace rt
