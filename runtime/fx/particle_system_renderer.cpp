/*
 * Ties a sprite's drawing to the playback of a sibling component. Draws looks that component up on
 * each call and caches nothing; Fill reads the sprite unchecked, so it may run only after Draws
 * returned true.
 */
#include "runtime/fx/particle_system_renderer.h"

#include "runtime/assets/material.h"
#include "runtime/assets/sprite.h"
#include "runtime/core/gameobject.h"
#include "runtime/fx/particle_system.h"
#include "runtime/ui/draw_command.h"

namespace rt {

bool ParticleSystemRenderer::Draws() const {
  const auto* system = gameObject()->GetComponent<ParticleSystem>();
  return sprite && system && system->isActiveAndEnabled() && system->isPlaying();
}

void ParticleSystemRenderer::Fill(DrawCommand& command) const {
  command.detail = "sprite=" + sprite->name();
}

void ParticleSystemRenderer::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", sprite, Optional);
  f("materials", materials);
}

}  // namespace rt
