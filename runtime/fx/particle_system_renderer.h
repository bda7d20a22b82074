#pragma once
// What a particle effect draws, in the stand-in: its sprite, as one picture over its rect,
// while the particle system on the same object plays; nothing without a sprite. It keeps the
// materials the effect would draw with. It takes no pointer hits unless asked to.

#include <memory>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/ui/graphic.h"

namespace rt {

class Material;
class Sprite;

class ParticleSystemRenderer : public Graphic {
  RT_COMPONENT(ParticleSystemRenderer, Graphic)

 public:
  ParticleSystemRenderer() { set_raycastTarget(false); }

  std::shared_ptr<Sprite> sprite;
  std::vector<std::shared_ptr<Material>> materials;

  bool Draws() const override;
  void Fill(DrawCommand& command) const override;
  void Fields(FieldVisitor& f) override;
};

}  // namespace rt
