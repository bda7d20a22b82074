#pragma once
// A scene: a named list of root objects. The world has one active scene, which a scene load
// replaces, and one persistent scene for objects that survive scene loads.

#include <memory>
#include <string>
#include <vector>

namespace rt {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class RectTransform;
  friend class World;

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace rt
