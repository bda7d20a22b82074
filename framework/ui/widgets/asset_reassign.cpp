/*
 * Loads a font or sprite through the localized loader and puts it on a text or image, on Awake or
 * when called again.
 */
#include "framework/ui/widgets/asset_reassign.h"

#include "framework/localization/lresources.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"

namespace xq {

void TextFontReassign::InstallLatinFontRequest() {
  // The request is static, so installing it affects each TextFontReassign that reassigns
  // afterwards.
  onFontReq = [](const std::string& path) -> std::shared_ptr<rt::Font> {
    for (const char* decorative : {"lishu", "zhunYuan", "zuyuan"}) {
      if (path.find(decorative) != std::string::npos)
        return UResources::Load<rt::Font>(kBuiltInFont);
    }
    return LResources::Load<rt::Font>(path);
  };
}

void TextFontReassign::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("fontPath", fontPath);
  f("text", text, rt::Optional);
}

void TextFontReassign::Reassign() {
  // An unset reference falls back to the text on the same object and is remembered.
  if (!text) text = gameObject()->GetComponent<rt::Text>();
  rt::Text* t = text.get();
  if (!t) return;
  std::shared_ptr<rt::Font> font =
      onFontReq ? onFontReq(fontPath) : LResources::Load<rt::Font>(fontPath);
  // A failed load keeps the font the text already has.
  if (font && font != t->font) t->font = std::move(font);
}

void ImageSpriteReassign::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("atlasPath", atlasPath, rt::Optional);
  f("spriteName", spriteName);
  f("autoResize", autoResize);
  f("image", image, rt::Optional);
}

void ImageSpriteReassign::ReAssign() {
  if (!image) image = gameObject()->GetComponent<rt::Image>();
  rt::Image* img = image.get();
  if (!img) return;
  std::shared_ptr<rt::Sprite> sprite;
  if (!atlasPath.empty()) {
    if (auto atlas = LResources::Load<rt::SpriteAtlas>(atlasPath))
      sprite = atlas->GetSprite(spriteName);
  } else if (auto texture = LResources::Load<rt::Texture2D>(spriteName)) {
    sprite = rt::Sprite::Whole(std::move(texture));
  }
  // Assigned even when nothing was found, so the image loses its old sprite, unlike a text, which
  // keeps its font.
  img->sprite = std::move(sprite);
  if (autoResize) img->SetNativeSize();
}

}  // namespace xq
