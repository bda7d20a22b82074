/*
 * Builds and links the object tree and keeps component lifecycles in step with it. A tree can be
 * put together while detached; Attach then gives its top object a parent or a scene, which is what
 * can make it active. Activity is never stored: it is worked out by walking up from a node, and a
 * change is pushed down through PropagateActivation, where components sync themselves. Scene
 * lookups climb the same parent links, since the scene pointer sits on the root.
 */
#include "runtime/core/gameobject.h"

#include "runtime/core/log.h"
#include "runtime/core/ref.h"
#include "runtime/core/scene.h"
#include "runtime/core/world.h"

namespace rt {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto transform = std::make_unique<RectTransform>();
  transform_ = transform.get();
  transform->gameObject_ = this;
  // Pushed directly because AddComponent refuses a RectTransform. Being first in the list makes it
  // the last one destroyed.
  components_.push_back(std::move(transform));
}

// Newest first: a component may rely on those added before it, and every one on the transform,
// which goes last and takes the children with it.
GameObject::~GameObject() {
  while (!components_.empty()) {
    // Taken off the list before it dies, so code run by its destructor no longer finds it there.
    std::unique_ptr<Component> last = std::move(components_.back());
    components_.pop_back();
  }
}

GameObject* GameObject::Create(std::string name, RectTransform* parent) {
  return Attach(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* GameObject::Attach(std::unique_ptr<GameObject> root, RectTransform* parent) {
  GameObject* go = root.get();
  if (!go) return nullptr;
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    Scene& scene = World::Get().activeScene();
    go->scene_ = &scene;
    scene.roots_.push_back(std::move(root));
  }
  // Links are complete before any hook runs. Under an inactive parent nothing runs here; a later
  // activation of that parent reaches this object.
  if (go->activeInHierarchy()) go->PropagateActivation();
  return go;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_ || destroyed()) return;
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  // Compares the effective state, not the flag: under an inactive parent both values are false, so
  // flipping the flag runs no hooks.
  if (before != activeInHierarchy()) PropagateActivation();
}

bool GameObject::activeInHierarchy() const {
  const GameObject* go = this;
  for (;;) {
    if (!go->activeSelf_ || go->destroyed()) return false;
    const RectTransform* parent = go->transform_->parent_;
    // A topmost object without a scene is detached, so its whole tree counts as inactive.
    if (!parent) return go->scene_ != nullptr;
    go = parent->gameObject();
  }
}

// The subtree's activity changed: every component catches up with it. Hooks may change the
// tree meanwhile, so children are visited through Refs and each sync looks at the present.
void GameObject::PropagateActivation() {
  // Indexed, with the size read again each pass, because a hook may add components and reallocate
  // the list.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->SyncLifecycle();
  std::vector<Ref<GameObject>> children;
  children.reserve(transform_->children_.size());
  for (const auto& child : transform_->children_) children.emplace_back(child.get());
  for (const Ref<GameObject>& ref : children) {
    GameObject* child = ref.get();
    // Skips a child that an earlier hook destroyed, moved to another parent or switched off.
    if (child && child->transform_->parent_ == transform_ && child->activeSelf_) {
      child->PropagateActivation();
    }
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  if (dynamic_cast<RectTransform*>(component.get())) {
    Log::Error("AddComponent: " + path() + " already has its RectTransform");
    return nullptr;
  }
  Component* added = component.get();
  added->gameObject_ = this;
  components_.push_back(std::move(component));
  added->SyncLifecycle();
  return added;
}

void GameObject::BroadcastMessage(std::string_view method, const MethodArg& arg) {
  if (!activeInHierarchy()) return;
  for (Component* c : components()) {
    if (MethodTable::Of(*c).Find(method)) CallByName(*c, method, arg);
  }
  std::vector<Ref<GameObject>> children;
  for (const auto& child : transform_->children_) children.emplace_back(child.get());
  for (const Ref<GameObject>& child : children) {
    if (GameObject* go = child.get()) go->BroadcastMessage(method, arg);
  }
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> live;
  for (const auto& c : components_) {
    if (!c->destroyed()) live.push_back(c.get());
  }
  return live;
}

Scene* GameObject::scene() const {
  const GameObject* go = this;
  while (go->transform_->parent_) go = go->transform_->parent_->gameObject();
  return go->scene_;
}

std::string GameObject::path() const {
  std::string result = name_;
  for (const RectTransform* p = transform_->parent_; p; p = p->parent_) {
    // Built from the leaf upwards: C under B under A grows from "C" to "B/C" to "A/B/C".
    result.insert(0, p->gameObject()->name_ + "/");
  }
  return result;
}

void Destroy(Object* object) {
  if (!object || object->destroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    World::Get().DestroyObject(go);
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    World::Get().DestroyComponent(component);
  }
}

}  // namespace rt
