/*
 * Lays the string out with the world's shared text measurer, for drawing and for size queries.
 * Style gathers the settings into one value, which the preferred sizes then alter before
 * measuring. The layout is computed anew on each call, so it follows changes to the rect or the
 * settings.
 */
#include "runtime/ui/text.h"

#include <limits>
#include <sstream>

#include "runtime/assets/font.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/world.h"
#include "runtime/ui/draw_command.h"
#include "runtime/ui/text_system.h"

namespace rt {
namespace {

const TextMeasurer& Measurer() {
  return World::Get().Extension<TextSystem>().measurer();
}

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

}  // namespace

TextStyle Text::Style() const {
  TextStyle s;
  s.font = font.get();
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.wrap = wrap;
  s.bestFit = bestFit;
  s.minSize = minSize;
  s.maxSize = maxSize;
  return s;
}

TextLayout Text::Layout() const {
  const Rect box = transform()->rect();
  return LayoutText(Measurer(), text_, Style(), box.width, box.height);
}

float Text::preferredWidth() const {
  TextStyle s = Style();
  // Wrapping and best fit depend on a box, and here there is none; the result is the width at the
  // plain fontSize.
  s.wrap = s.bestFit = false;
  return LayoutText(Measurer(), text_, s, kUnbounded, kUnbounded).width;
}

float Text::preferredHeight() const {
  TextStyle s = Style();
  s.bestFit = false;
  // Wraps at the rect's current width, so the width must be settled before this height is asked
  // for.
  return LayoutText(Measurer(), text_, s, transform()->rect().width, kUnbounded).height;
}

void Text::Fill(DrawCommand& c) const {
  c.text = Layout();
  c.textAlignment = alignment;
  std::ostringstream detail;
  // Reports the size from the layout, which best fit may have made different from the fontSize
  // field.
  detail << "text=\"" << text_ << "\" size=" << c.text->fontSize
         << " lines=" << c.text->lines.size();
  c.detail = detail.str();
}

void Text::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("text", text_, Optional);
  f("font", font, Optional);
  f("fontSize", fontSize);
  f("align", alignment,
    {"upperLeft", "upperCenter", "upperRight", "middleLeft", "center", "middleRight", "lowerLeft",
     "lowerCenter", "lowerRight"});
  f("wrap", wrap);
  f("lineSpacing", lineSpacing);
  f("bestFit", bestFit);
  f("minSize", minSize);
  f("maxSize", maxSize);
}

std::string Text::Describe() const {
  return std::string("\"").append(text_).append("\"");
}

}  // namespace rt
