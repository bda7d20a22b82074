#pragma once
// A text drawn in its rect with a font at a size, in lines broken as text_layout.h says, placed
// by its alignment. Sizes are measured by the world's text measurer, so that layouts, best fit
// and preferred sizes agree with what is drawn.

#include <memory>
#include <string>

#include "runtime/core/registry.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/text_layout.h"

namespace rt {

class Font;

class Text : public Graphic {
  RT_COMPONENT(Text, Graphic)

 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }

  std::shared_ptr<Font> font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = false;
  float lineSpacing = 1;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;

  // The lines as drawn in the current rect.
  TextLayout Layout() const;
  // The width of the longest line unbroken, and the height when broken to the current width.
  float preferredWidth() const;
  float preferredHeight() const;

  void Fill(DrawCommand& command) const override;
  void Fields(FieldVisitor& f) override;
  std::string Describe() const override;

 private:
  TextStyle Style() const;

  std::string text_;
};

}  // namespace rt
