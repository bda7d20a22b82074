#pragma once
// The display list: what the canvases draw this frame, in drawing order (later commands are
// drawn over earlier ones). A backend draws it; tests read its text dump.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/color.h"
#include "runtime/core/math.h"
#include "runtime/core/ref.h"
#include "runtime/ui/text_layout.h"

namespace rt {

class GameObject;
class Graphic;

struct DrawCommand {
  std::string type;  // the graphic's type name: "Image", "RawImage", "Text"
  Ref<GameObject> object;
  std::string path;
  std::array<Vec2, 4> corners{};  // screen pixels: lower left, upper left, upper right, lower right
  Color color;                    // the graphic's, with its alpha times the groups' above it
  std::optional<Rect> clip;       // screen pixels, from the masks above it
  bool grey = false;              // drawn with the grey material
  // Kind-specific: what the graphic adds (an image's sprite, a text's lines).
  std::string detail;              // for the dump, e.g. "sprite=Common:bg sliced"
  std::optional<TextLayout> text;  // a text's lines, placed in the rect by textAlignment
  TextAnchor textAlignment = TextAnchor::UpperLeft;
};

// The screen-aligned bounds of the corners.
Rect BoundsOf(const std::array<Vec2, 4>& corners);

// One line per command: "<type> <path> rect=(x,y,w,h) color=#RRGGBBAA[ clip=(x,y,w,h)][ grey]
// [ detail]", with numbers rounded to 0.01.
std::string DumpDisplayList(const std::vector<DrawCommand>& commands);

}  // namespace rt
