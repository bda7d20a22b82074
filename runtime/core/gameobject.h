#pragma once
// A node of the scene tree: a name, an active flag, exactly one RectTransform (which holds the
// tree links) and an ordered list of components. Ownership: a scene owns its root objects, an
// object owns its children and its components; every other link is a Ref or a raw pointer
// that is valid for the running callback only.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/core/component.h"
#include "runtime/core/methods.h"
#include "runtime/core/object.h"

namespace rt {

class RectTransform;
class Scene;

class GameObject final : public Object {
 public:
  // A new active object: under `parent`, or a root of the running world's active scene.
  static GameObject* Create(std::string name, RectTransform* parent = nullptr);
  // A new object outside every scene, owned by the caller. Nothing in it awakes until it is
  // handed to Attach, so a whole tree can be built and wired before any hook runs.
  static std::unique_ptr<GameObject> CreateDetached(std::string name);
  // Hands a detached tree to `parent` (or the active scene); hooks then run as for any
  // activation. The root's local placement is kept.
  static GameObject* Attach(std::unique_ptr<GameObject> root, RectTransform* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void set_name(std::string name) override { name_ = std::move(name); }

  RectTransform& transform() const { return *transform_; }

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  // Active itself, every ancestor active, in a scene, and not being destroyed.
  bool activeInHierarchy() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    static_assert(!std::is_same_v<T, RectTransform>, "every object has its one RectTransform");
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  // Components by class or interface, in add order; destroyed ones are skipped.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    AppendComponents(found);
    return found;
  }
  // This object first, then its subtree depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors; inactive objects only when asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }

  // Calls the registered method of that name on every component that lists it, on this
  // object and every active object below it (see MethodTable); inactive objects are skipped.
  void BroadcastMessage(std::string_view method, const MethodArg& arg = {});

  // Every live component, in add order (the RectTransform first).
  std::vector<Component*> components() const;

  // The scene whose tree holds this object, or nullptr while detached or destroyed.
  Scene* scene() const;
  // Names from the scene root down to this object, joined with '/'.
  std::string path() const;

 private:
  friend class RectTransform;
  friend class Scene;
  friend class World;

  explicit GameObject(std::string name);
  void PropagateActivation();
  template <class T>
  void AppendComponents(std::vector<T*>& found) const {
    for (const auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
  }

  std::string name_;
  bool activeSelf_ = true;
  Scene* scene_ = nullptr;  // set on scene roots only
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform* transform_ = nullptr;
};

}  // namespace rt

#include "runtime/core/rect_transform.h"

namespace rt {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_->childCount(); ++i) {
    if (T* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* go = stack.back();
    stack.pop_back();
    if (!includeInactive && !go->activeInHierarchy()) continue;
    go->AppendComponents(found);
    for (int i = go->transform_->childCount() - 1; i >= 0; --i) {
      stack.push_back(go->transform_->GetChild(i)->gameObject());
    }
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const RectTransform* node = transform_; node; node = node->parent()) {
    const GameObject* go = node->gameObject();
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace rt
