#pragma once
// A graphic that draws nothing and takes hits: an invisible touch area.

#include "runtime/core/registry.h"
#include "runtime/ui/graphic.h"

namespace rt {

class Empty4Raycast : public Graphic {
  RT_COMPONENT(Empty4Raycast, Graphic)

 public:
  bool Draws() const override { return false; }
  void Fill(DrawCommand&) const override {}
};

}  // namespace rt
