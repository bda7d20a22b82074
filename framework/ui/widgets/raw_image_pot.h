#pragma once
// A raw image that can be given back its original size, anchored at a point.

#include "runtime/core/registry.h"
#include "runtime/ui/raw_image.h"

namespace xq {

class RawImagePot : public rt::RawImage {
  RT_COMPONENT(RawImagePot, rt::RawImage)

 public:
  rt::Vec2 OriginSize{100, 100};

  // Anchors the rect at a point (where its anchors' middle was) and sizes it OriginSize.
  void SetOriginSize();

  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
