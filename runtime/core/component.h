#pragma once
// Components are what give a game object behaviour. A plain Component only carries data;
// a Behaviour can be enabled and disabled and receives the lifecycle hooks.
//
// Lifecycle rules (every Behaviour):
// - Awake runs once, when the component first exists on an object that is active in the
//   hierarchy: inside AddComponent, or at the object's first activation.
// - OnEnable runs right after Awake when the component is enabled, and again on every change
//   of isActiveAndEnabled() to true; OnDisable on every change to false, and before the
//   destruction of a component that is active and enabled.
// - Start runs once, in the update phase of the first frame after the component was first
//   enabled, before its first Update; a component disabled again before then waits.
// - OnDestroy runs once, when a component that has awoken is destroyed.
// - OnRectTransformDimensionsChange runs in the layout phase when the object's rect size
//   changed since the last layout phase, for active and enabled components.
// Hooks are exception boundaries: what they throw is logged and the caller goes on.

#include <string>
#include <string_view>

#include "runtime/core/object.h"

namespace rt {

class GameObject;
class RectTransform;
class FieldVisitor;
class MethodTable;

class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  RectTransform* transform() const;

  // The component's object's name: components have no names of their own.
  const std::string& name() const override;
  void set_name(std::string name) override;

  // The registered class name (see RT_COMPONENT).
  virtual std::string_view TypeName() const = 0;
  // The serialised fields: what templates set, clones copy and the checker verifies.
  virtual void Fields(FieldVisitor&) {}
  // The methods callable by name from data (persistent events, broadcasts).
  virtual void Methods(MethodTable&) {}
  // One short line of state for World dumps (a text, a sprite); empty says nothing.
  virtual std::string Describe() const { return {}; }

 private:
  friend class GameObject;
  friend class World;
  // Brings the hooks in line with the object's state; a no-op for plain components.
  virtual void SyncLifecycle() {}
  // Sends OnDisable/OnDestroy as destruction requires; a no-op for plain components.
  virtual void SendDisableForDestroy() {}
  virtual void SendDestroy() {}

  GameObject* gameObject_ = nullptr;
};

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnRectTransformDimensionsChange() {}

 private:
  friend class World;
  void SyncLifecycle() override;
  void SendDisableForDestroy() override;
  void SendDestroy() override;
  // Called by the world when the component is first awake (scripts join the update list).
  virtual void Register() {}
  // Called on every sync while the object is not active in the hierarchy (scripts stop their
  // routines then).
  virtual void InactiveInHierarchy() {}

  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace rt
