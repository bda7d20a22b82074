/*
 * Names a scene and lists its roots as non-owning pointers, in stored order.
 */
#include "runtime/core/scene.h"

#include "runtime/core/gameobject.h"

namespace rt {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Defined here because deleting the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const auto& root : roots_) roots.push_back(root.get());
  return roots;
}

}  // namespace rt
