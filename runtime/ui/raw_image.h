#pragma once
// A texture drawn in its rect, or the part of it given by uvRect (0..1 of its width and height).

#include <memory>
#include <string>

#include "runtime/core/registry.h"
#include "runtime/ui/graphic.h"

namespace rt {

class Texture2D;

class RawImage : public Graphic {
  RT_COMPONENT(RawImage, Graphic)

 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};

  void Fill(DrawCommand& command) const override;
  void Fields(FieldVisitor& f) override;
  std::string Describe() const override;
};

}  // namespace rt
