/*
 * Summarises a raw image as text for its draw command, and passes its texture and uv rect through
 * the field visitor.
 */
#include "runtime/ui/raw_image.h"

#include <sstream>

#include "runtime/assets/texture.h"
#include "runtime/ui/draw_command.h"

namespace rt {

void RawImage::Fill(DrawCommand& c) const {
  std::ostringstream detail;
  detail << "texture=" << (texture ? texture->name() : std::string("none"));
  // The default rect shows the whole texture and is left out of the text.
  if (uvRect != Rect{0, 0, 1, 1}) {
    detail << " uv=(" << uvRect.x << "," << uvRect.y << "," << uvRect.width << "," << uvRect.height
           << ")";
  }
  c.detail = detail.str();
}

void RawImage::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("texture", texture, Optional);
  // Stored as [x, y, w, h] through two vectors: the position and the size.
  Vec2 uvPos{uvRect.x, uvRect.y}, uvSize{uvRect.width, uvRect.height};
  f("uvPos", uvPos, Optional);
  f("uvSize", uvSize, Optional);
  // The visitor may have changed the two copies, so the rect is rebuilt from them; untouched
  // copies give back the same rect.
  uvRect = {uvPos.x, uvPos.y, uvSize.x, uvSize.y};
}

std::string RawImage::Describe() const {
  return texture ? texture->name() : std::string();
}

}  // namespace rt
