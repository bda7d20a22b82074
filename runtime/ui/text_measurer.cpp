/*
 * Sorts code points into wide, zero-width and other by range tables, and makes advances and line
 * heights fixed multiples of the font size. The font argument is ignored, so the same text at the
 * same size measures the same whatever font is set.
 */
#include "runtime/ui/text_measurer.h"

#include <iterator>

namespace rt {
namespace {

struct Range {
  char32_t first, last;
};

bool InRanges(char32_t c, const Range* begin, const Range* end) {
  // Both ends of a range are inclusive, and the scan is linear, so the tables need no particular
  // order.
  for (const Range* r = begin; r != end; ++r) {
    if (c >= r->first && c <= r->last) return true;
  }
  return false;
}

constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
};

constexpr Range kZeroWidth[] = {
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x0300, 0x036F}, {0x200B, 0x200F},
    {0x2028, 0x202E}, {0x2060, 0x2064}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},
};

}  // namespace

bool IsWideCodePoint(char32_t c) {
  return InRanges(c, std::begin(kWide), std::end(kWide));
}

bool IsZeroWidthCodePoint(char32_t c) {
  return InRanges(c, std::begin(kZeroWidth), std::end(kZeroWidth));
}

float HeadlessTextMeasurer::Advance(const Font*, float fontSize, char32_t c) const {
  // At size 14, U+0301 advances 0, U+4E00 is in kWide and advances 14, and 'A' is in neither table
  // and advances 7.
  if (IsZeroWidthCodePoint(c)) return 0;
  return fontSize * (IsWideCodePoint(c) ? kWideEm : kNarrowEm);
}

float HeadlessTextMeasurer::LineHeight(const Font*, float fontSize) const {
  return fontSize * kLineEm;
}

}  // namespace rt
