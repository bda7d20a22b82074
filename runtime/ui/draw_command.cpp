/*
 * Reduces corners to screen-aligned rects and writes a display list as text, one line per command,
 * with rounded numbers to keep the dump readable.
 */
#include "runtime/ui/draw_command.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace rt {
namespace {

// 12.346 becomes 12.35; -0.001 rounds to negative zero, which compares equal to 0 and is replaced
// by plain 0.
double Rounded(float v) {
  const double r = std::round(double(v) * 100) / 100;
  return r == 0 ? 0.0 : r;  // no "-0"
}

void WriteRect(std::ostream& out, const Rect& r) {
  out << '(' << Rounded(r.x) << ',' << Rounded(r.y) << ',' << Rounded(r.width) << ','
      << Rounded(r.height) << ')';
}

}  // namespace

Rect BoundsOf(const std::array<Vec2, 4>& c) {
  // Starts from a real corner, since starting at 0 would stretch the bounds to the origin.
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string DumpDisplayList(const std::vector<DrawCommand>& commands) {
  std::ostringstream out;
  for (const DrawCommand& c : commands) {
    out << c.type << ' ' << c.path << " rect=";
    WriteRect(out, BoundsOf(c.corners));
    out << " color=" << c.color.ToHex();
    if (c.clip) {
      out << " clip=";
      WriteRect(out, *c.clip);
    }
    if (c.grey) out << " grey";
    if (!c.detail.empty()) out << ' ' << c.detail;
    out << '\n';
  }
  return out.str();
}

}  // namespace rt
