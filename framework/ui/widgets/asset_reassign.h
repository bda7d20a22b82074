#pragma once
// Template components that take a text's font or an image's sprite from the run's language
// folder when the screen is made.
//
// TextFontReassign asks `onFontReq` for the font of `fontPath` when a request function is
// installed, else loads it through the localized loader; it sets the font when it differs.
// ImageSpriteReassign sets its image's sprite from the atlas at `atlasPath` by `spriteName`,
// or from the picture at the path `spriteName` when no atlas is named (again on ReAssign);
// with `autoResize` the image then takes the sprite's size.

#include <functional>
#include <memory>
#include <string>

#include "runtime/assets/font.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"

namespace xq {

class TextFontReassign final : public rt::Script {
  RT_COMPONENT(TextFontReassign, rt::Script)

 public:
  using FontRequest = std::function<std::shared_ptr<rt::Font>(const std::string& fontPath)>;
  // The font behind every font path, when installed.
  static inline FontRequest onFontReq;
  // The request of the Latin-script languages (en, vi): the built-in font for the decorative
  // Chinese fonts (paths holding "lishu", "zhunYuan" or "zuyuan"), the language folder's font
  // of the path otherwise.
  static void InstallLatinFontRequest();
  static constexpr const char* kBuiltInFont = "Fonts/Arial";

  std::string fontPath;
  rt::Ref<rt::Text> text;

  void Reassign();
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override { Reassign(); }
};

class ImageSpriteReassign final : public rt::Script {
  RT_COMPONENT(ImageSpriteReassign, rt::Script)

 public:
  std::string atlasPath;
  std::string spriteName;
  bool autoResize = false;
  rt::Ref<rt::Image> image;

  void ReAssign();
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override { ReAssign(); }
};

}  // namespace xq
