#pragma once
// Breaking a text into lines and choosing its size: the pure part of the text graphic, shared
// by drawing, preferred sizes and best fit so that all three agree.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/text_measurer.h"

namespace rt {

// Where the lines sit in the rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  const Font* font = nullptr;
  int fontSize = 14;
  float lineSpacing = 1;  // multiplies the distance between baselines
  bool wrap = false;      // break lines to the box width; otherwise lines overflow sideways
  bool bestFit = false;   // pick the largest size in [minSize, maxSize] that fits the box
  int minSize = 10;
  int maxSize = 40;
};

struct TextLine {
  std::string text;  // UTF-8, without the spaces it was broken at
  float width = 0;
};

struct TextLayout {
  int fontSize = 0;      // the size used (differs from the style's under best fit)
  float lineHeight = 0;  // baseline to baseline, line spacing included
  std::vector<TextLine> lines;
  float width = 0;   // widest line
  float height = 0;  // first line's full height plus the spaced rest; 0 without lines
};

// Lines are broken at '\n', and with `wrap` also after spaces, around wide (CJK) characters,
// and inside a word that is wider than the box on its own. No line starts with closing
// punctuation (。，、；：？！）」』】》〉…— and their full-width or Latin forms) nor ends with
// opening punctuation (（「『【《〈 and the like): the character before moves down with it. A
// space at a break belongs to no line. Malformed UTF-8 counts as U+FFFD, one per malformed
// sequence (as xq::utf8 decodes).
TextLayout LayoutText(const TextMeasurer& measurer, std::string_view text, const TextStyle& style,
                      float boxWidth, float boxHeight);

// Whether a layout lies inside a box (its width only matters when lines are not wrapped).
bool LayoutFits(const TextLayout& layout, const TextStyle& style, float boxWidth, float boxHeight);

}  // namespace rt
