/*
 * Copies its material list onto the particle renderer found on the same object; without such a
 * renderer Apply does nothing.
 */
#include "framework/ui/widgets/mul_mat_particle.h"

#include "runtime/assets/material.h"
#include "runtime/core/gameobject.h"
#include "runtime/fx/particle_system_renderer.h"

namespace xq {

void MulMatParticle::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("mats", mats);
}

void MulMatParticle::Apply() {
  if (auto* renderer = gameObject()->GetComponent<rt::ParticleSystemRenderer>()) {
    renderer->materials = mats;
  }
}

}  // namespace xq
