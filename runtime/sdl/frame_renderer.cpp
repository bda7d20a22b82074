#include "runtime/sdl/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/font.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/sdl/triangle_split.h"
#include "runtime/sdl/ttf_text_measurer.h"
#include "runtime/ui/image.h"
#include "runtime/ui/raw_image.h"
#include "runtime/ui/text.h"

namespace rt::sdl {
namespace {

// Glyphs of texts shown larger than this are drawn at this size and scaled up.
constexpr int kLargestGlyphs = 512;

Uint8 Channel(float v) {
  return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255));
}

SDL_Color ToSdl(const Color& c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Color Greyed(const Color& c) {
  const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return {y, y, y, c.a};
}

template <class T>
const T* GraphicOf(const DrawCommand& command) {
  const GameObject* go = command.object.get();
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts), text_(renderer, fonts), textures_(renderer) {}

bool FrameRenderer::SetClip(const DrawCommand& command) {
  if (!command.clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
  }
  const Rect& c = *command.clip;
  const int x0 = int(std::lround(c.x)), x1 = int(std::lround(c.x + c.width));
  const int top = screenHeight_ - int(std::lround(c.y + c.height));
  const int bottom = screenHeight_ - int(std::lround(c.y));
  const SDL_Rect rect{x0, top, x1 - x0, bottom - top};
  // SDL takes an empty rectangle as "no clipping".
  if (rect.w <= 0 || rect.h <= 0) return false;
  SDL_RenderSetClipRect(renderer_, &rect);
  return true;
}

void FrameRenderer::DrawMesh(const DrawCommand& command, SDL_Color color, const Mesh& mesh,
                             SDL_Texture* texture, Rect quad) {
  if (mesh.indices.empty() || color.a == 0) return;
  const auto& [ll, ul, ur, lr] = command.corners;
  const Vec2 across = lr - ll, up = ul - ll;
  vertices_.clear();
  for (const MeshVertex& v : mesh.vertices) {
    const float fx = quad.x + v.at.x * quad.width, fy = quad.y + v.at.y * quad.height;
    const Vec2 p = ll + across * fx + up * fy;
    vertices_.push_back({{p.x, float(screenHeight_) - p.y}, color, {v.uv.x, v.uv.y}});
  }
  indices_ = mesh.indices;
  int textureWidth = 0, textureHeight = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
  const bool cut = SplitLargeTriangles(vertices_, indices_, std::max(textureWidth, textureHeight));
  // SDL's software renderer draws two triangles that make a screen-aligned rectangle as a
  // plain copy, which loses a quarter turn of the picture in them (and takes the wrong part of
  // the picture for neighbours of a cut mesh); one triangle at a time it cannot pair them.
  const bool quarterTurn = std::abs(across.x) < 1e-3f * std::abs(across.y);
  const int step = quarterTurn || cut ? 3 : int(indices_.size());
  for (size_t i = 0; i < indices_.size(); i += size_t(step)) {
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()),
                       indices_.data() + i, step);
  }
}

void FrameRenderer::DrawImage(const DrawCommand& command) {
  const Image* image = GraphicOf<Image>(command);
  if (!image) return;
  const Sprite* sprite = image->sprite.get();
  const Texture2D* texture = sprite ? sprite->texture().get() : nullptr;
  SDL_Texture* drawn = texture ? textures_.Get(*texture, command.grey) : nullptr;
  if (texture && !drawn) return;  // a picture that cannot be shown; no white box in its place
  const UvBox uv = sprite ? SpriteUv(*sprite) : UvBox{};
  const SDL_Color color = ToSdl(command.color);
  switch (image->type) {
    case Image::Type::Simple:
      DrawMesh(command, color, QuadMesh(uv), drawn);
      break;
    case Image::Type::Sliced:
      DrawMesh(command, color,
               texture ? SlicedMesh(uv, {float(texture->width()), float(texture->height())},
                                    sprite->border(), image->transform()->rect().size())
                       : QuadMesh(uv),
               drawn);
      break;
    case Image::Type::Filled:
      DrawMesh(command, color,
               FilledMesh(uv, image->fillMethod, image->fillOrigin, image->fillClockwise,
                          image->fillAmount()),
               drawn);
      break;
  }
}

void FrameRenderer::DrawRawImage(const DrawCommand& command) {
  const RawImage* raw = GraphicOf<RawImage>(command);
  if (!raw) return;
  SDL_Texture* drawn = raw->texture ? textures_.Get(*raw->texture, command.grey) : nullptr;
  if (raw->texture && !drawn) return;
  const SDL_Color color = ToSdl(command.color);
  DrawMesh(command, color, QuadMesh(RawImageUv(raw->uvRect)), drawn);
}

void FrameRenderer::DrawText(const DrawCommand& command) {
  const Text* text = GraphicOf<Text>(command);
  if (!text || !command.text) return;
  const TextLayout& layout = *command.text;
  const Vec2 box = text->transform()->rect().size();
  if (box.x <= 0 || box.y <= 0) return;
  const FontLibrary::Chain& chain = ChainOf(fonts_, text->font.get());
  const int anchor = int(command.textAlignment);
  const float column = float(anchor % 3) / 2;  // 0 left, 0.5 centre, 1 right
  const float row = float(anchor / 3) / 2;     // 0 upper, 0.5 middle, 1 lower
  const float top = (box.y - layout.height) * row;
  // Glyphs are white coverage: the grey material greys the colour itself.
  const SDL_Color color = ToSdl(command.grey ? Greyed(command.color) : command.color);
  // Glyphs are drawn at the pixel size they show at on the screen.
  const auto& [ll, ul, ur, lr] = command.corners;
  const Vec2 up = ul - ll;
  const float shown = std::sqrt(up.x * up.x + up.y * up.y) / box.y * float(layout.fontSize);
  const int glyphSize = std::clamp(int(std::lround(shown)), 1, kLargestGlyphs);
  const float unitsPerPixel = float(layout.fontSize) / float(glyphSize);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    const TextRasterizer::Line* drawn = text_.Get(chain, layout.fontSize, glyphSize, line.text);
    if (!drawn) continue;
    // The line's texture in the rect's units, measured from the rect's upper left.
    const float x = (box.x - line.width) * column - float(drawn->penX) * unitsPerPixel;
    const float y = top + float(i) * layout.lineHeight;
    const float w = float(drawn->width) * unitsPerPixel, h = float(drawn->height) * unitsPerPixel;
    const Rect quad{x / box.x, 1 - (y + h) / box.y, w / box.x, h / box.y};
    DrawMesh(command, color, QuadMesh({{0, 1}, {1, 0}}), drawn->texture.get(), quad);
  }
}

void FrameRenderer::Draw(const std::vector<DrawCommand>& commands, SDL_Color background) {
  int width = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &screenHeight_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
  SDL_RenderClear(renderer_);
  for (const DrawCommand& command : commands) {
    if (!SetClip(command)) continue;
    if (command.type == Image::kTypeName) {
      DrawImage(command);
    } else if (command.type == RawImage::kTypeName) {
      DrawRawImage(command);
    } else if (command.type == Text::kTypeName) {
      DrawText(command);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  textures_.EndFrame();
}

}  // namespace rt::sdl
