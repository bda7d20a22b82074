#pragma once
// Delivering an event to the handlers on objects. Each handler call is an exception boundary.

#include <string>

#include "runtime/core/component.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/guard.h"
#include "runtime/ui/pointer_events.h"

namespace rt::ExecuteEvents {

// Whether `go` has an active and enabled behaviour that handles H.
template <class H>
bool CanHandle(const GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  for (Component* c : go->components()) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b && b->isActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
  }
  return false;
}

// Sends the event to every handler of H on `go`, in component order; false when it has none.
template <class H>
bool Execute(GameObject* go, PointerEventData& data) {
  if (!CanHandle<H>(go)) return false;
  for (Component* c : go->components()) {
    auto* b = dynamic_cast<Behaviour*>(c);
    H* h = dynamic_cast<H*>(c);
    if (!h || !b || !b->isActiveAndEnabled()) continue;
    GuardedHook("event handler", *c, [&] { H::Send(*h, data); });
  }
  return true;
}

// `go` or its nearest ancestor that handles H, or nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (; go; go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr) {
    if (CanHandle<H>(go)) return go;
  }
  return nullptr;
}

// Sends the event to the nearest handler of H from `go` upwards; returns it, or nullptr.
template <class H>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data) {
  GameObject* handler = GetEventHandler<H>(go);
  if (handler) Execute<H>(handler, data);
  return handler;
}

}  // namespace rt::ExecuteEvents
