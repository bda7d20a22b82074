/*
 * Shows the step clock by filling the ring and turning the light by the same share, using sprites
 * that Awake has to fetch before Set runs.
 */
#include "table/game/turn_timer.h"

#include "framework/ui/widgets/atlas.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/image.h"

namespace xq {

void TurnTimer::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("ring", ring);
  f("fx", fx);
  f("redRingSptName", redRingSptName);
  f("redFxSptName", redFxSptName);
}

void TurnTimer::Awake() {
  ringSprite_ = ring->sprite;
  fxSprite_ = fx->sprite;
  if (std::shared_ptr<Atlas> atlas = Atlas::Load(kAtlas)) {
    redRing_ = atlas->GetSprite(redRingSptName);
    redFx_ = atlas->GetSprite(redFxSptName);
  }
}

void TurnTimer::Set(float t, bool isRed) {
  ring->set_fillAmount(t);
  // At t = 0.25 the ring is a quarter full and the light stands at -90 degrees.
  fx->transform()->set_localEulerAngles({0, 0, -360 * t});
  ring->sprite = isRed && redRing_ ? redRing_ : ringSprite_;
  fx->sprite = isRed && redFx_ ? redFx_ : fxSprite_;
}

}  // namespace xq
