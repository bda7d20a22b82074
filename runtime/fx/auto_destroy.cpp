/*
 * Start arms one timed call, reading `delay` just that once.
 */
#include "runtime/fx/auto_destroy.h"

#include "runtime/core/gameobject.h"

namespace rt {

void AutoDestroy::Start() {
  Invoke([this] { Destroy(gameObject()); }, delay);
}

}  // namespace rt
