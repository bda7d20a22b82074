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
  if (box.x <= 0 || box.y <= 0 || layout.fontSize <= 0) return;
  const FontLibrary::Chain& chain = ChainOf(fonts_, text->font.get());
  const int anchor = int(command.textAlignment);
  const float column = float(anchor % 3) / 2;  // 0 left, 0.5 centre, 1 right
  const float row = float(anchor / 3) / 2;     // 0 upper, 0.5 middle, 1 lower
  const float top = (box.y - layout.height) * row;
  // Glyphs are white coverage: the grey material greys the colour itself.
  const SDL_Color color = ToSdl(command.grey ? Greyed(command.color) : command.color);
  // Glyphs are drawn at the pixel size they show at on the screen, one texture pixel to a
  // screen pixel, so that no row or column of them is lost to resampling.
  const auto& [ll, ul, ur, lr] = command.corners;
  const Vec2 across = lr - ll, up = ul - ll;
  const float screenPerUnit = std::sqrt(up.x * up.x + up.y * up.y) / box.y;
  const float shown = screenPerUnit * float(layout.fontSize);
  if (!(shown > 0) || color.a == 0) return;
  const int glyphSize = std::clamp(int(std::lround(shown)), 1, kLargestGlyphs);
  const float pixelsPerUnit = screenPerUnit * std::min(1.f, float(kLargestGlyphs) / shown);
  // Upright, unmirrored, as wide as high and not scaled up: texture pixels land on screen
  // pixels.
  const bool upright = std::abs(across.y) < 1e-3f && std::abs(up.x) < 1e-3f && up.y > 0 &&
                       std::abs(across.x / box.x - screenPerUnit) < 1e-3f * screenPerUnit &&
                       shown <= float(kLargestGlyphs);
  // A point of the rect, in its units from the upper left, on the screen.
  const auto onScreen = [&](float x, float y) {
    return ll + across * (x / box.x) + up * (1 - y / box.y);
  };
  const Rect visible = Visible(command);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    TextRasterizer::Line* drawn =
        text_.Get(chain, layout.fontSize, glyphSize, pixelsPerUnit, layout.lines[i].text);
    if (!drawn) continue;
    const float ppu = drawn->pixelsPerUnit;
    // The pen start and the textures' top, in the rect's units from its upper left.
    float penX = (box.x - float(drawn->boxRight - drawn->boxLeft) / ppu) * column -
                 float(drawn->boxLeft) / ppu;
    float rowsTop = top + float(i) * layout.lineHeight + float(drawn->top) / ppu;
    if (upright) {  // on whole pixels
      const Vec2 at = onScreen(penX, rowsTop);
      penX += (std::round(at.x) - at.x) * box.x / across.x;
      rowsTop -= (std::round(at.y) - at.y) * box.y / up.y;
    }
    // Texture pixels (x from the pen start, y from the textures' top) on the screen.
    const Vec2 origin = onScreen(penX, rowsTop);
    const Vec2 stepX = across * (1 / (box.x * ppu)), stepY = up * (-1 / (box.y * ppu));
    const float det = stepX.x * stepY.y - stepY.x * stepX.y;
    if (std::abs(det) < 1e-12f) continue;
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const Vec2 corner :
         {Vec2{visible.x, visible.y}, Vec2{visible.x + visible.width, visible.y},
          Vec2{visible.x, visible.y + visible.height},
          Vec2{visible.x + visible.width, visible.y + visible.height}}) {
      const Vec2 d = corner - origin;
      const float tx = (d.x * stepY.y - stepY.x * d.y) / det;
      const float ty = (stepX.x * d.y - d.x * stepX.y) / det;
      minX = std::min(minX, tx), maxX = std::max(maxX, tx);
      minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    if (maxY <= 0 || minY >= float(drawn->height)) continue;
    for (size_t p = 0; p < drawn->pieces.size(); ++p) {
      const TextRasterizer::Piece& piece = drawn->pieces[p];
      // Only the part of the piece on the screen is handed to the renderer.
      const int from = std::max(piece.left, int(std::floor(minX)));
      const int to = std::min(piece.left + piece.width, int(std::ceil(maxX)));
      if (from >= to) continue;
      SDL_Texture* texture = text_.Texture(*drawn, p);
      if (!texture) continue;
      if (upright) {
        // A copy between whole-pixel rectangles of one size: geometry would be rounded down
        // to a pixel less here and there, and the software renderer then drops a row.
        const int left = int(std::lround(origin.x)) + from;
        const int rowsTopOnScreen = screenHeight_ - int(std::lround(origin.y));
        const SDL_Rect source{from - piece.left, 0, to - from, drawn->height};
        const SDL_Rect target{left, rowsTopOnScreen, to - from, drawn->height};
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopy(renderer_, texture, &source, &target);
        continue;
      }
      const float x0 = penX + float(from) / ppu, x1 = penX + float(to) / ppu;
      const float y1 = rowsTop + float(drawn->height) / ppu;
      const Rect quad{x0 / box.x, 1 - y1 / box.y, (x1 - x0) / box.x, (y1 - rowsTop) / box.y};
      const float u0 = float(from - piece.left) / float(piece.width);
      const float u1 = float(to - piece.left) / float(piece.width);
      DrawMesh(command, color, QuadMesh({{u0, 1}, {u1, 0}}), texture, quad);
    }
  }
}

Rect FrameRenderer::Visible(const DrawCommand& command) const {
  Rect screen{0, 0, float(screenWidth_), float(screenHeight_)};
  if (!command.clip) return screen;
  const Rect& c = *command.clip;
  const float x0 = std::max(screen.x, c.x), y0 = std::max(screen.y, c.y);
  const float x1 = std::min(screen.width, c.x + c.width);
  const float y1 = std::min(screen.height, c.y + c.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void FrameRenderer::Draw(const std::vector<DrawCommand>& commands, SDL_Color background) {
  SDL_GetRendererOutputSize(renderer_, &screenWidth_, &screenHeight_);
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
