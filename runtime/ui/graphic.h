#pragma once
// The base of everything a canvas draws: a colour, whether it takes pointer hits, and what it
// adds to the display list. A graphic draws and takes hits only under an enabled canvas,
// while it is active and enabled.

#include <memory>
#include <string_view>

#include "runtime/core/color.h"
#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/core/math.h"

namespace rt {

struct DrawCommand;
class Material;

class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void set_color(Color color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void set_raycastTarget(bool on) { raycastTarget_ = on; }

  // None draws with the default material; the grey one ("UI/Default-Grey") greys it out.
  std::shared_ptr<Material> material;
  bool grey() const;

  // Set by a control's transitions (a pressed or disabled button): multiplied into the colour
  // when drawn, leaving color() as set.
  Color tint() const { return tint_; }
  void set_tint(Color tint) { tint_ = tint; }

  // Whether the screen point lies on it (in its rect; a subclass may refine).
  virtual bool Contains(Vec2 screenPoint) const;
  // False for graphics that only take hits.
  virtual bool Draws() const { return true; }
  // Adds what this kind of graphic draws (its picture, its text) to a command whose place
  // and colour are already set.
  virtual void Fill(DrawCommand& command) const = 0;

  void Fields(FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace rt
