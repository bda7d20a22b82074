#pragma once
// The ring around the seat of the side to move: filled to the share of the step left, with a
// running light, both turning red when the step is nearly up.

#include <memory>
#include <string>

#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Image;
class Sprite;
}  // namespace rt

namespace xq {

class TurnTimer : public rt::Script {
  RT_COMPONENT(TurnTimer, rt::Script)

 public:
  static constexpr char kAtlas[] = "Menu";

  rt::Ref<rt::Image> ring;
  rt::Ref<rt::Image> fx;
  std::string redRingSptName = "d_progress_red";
  std::string redFxSptName = "d_progress_effect_red";

  // t: the share of the step limit left (0 to 1).
  void Set(float t, bool isRed);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<rt::Sprite> ringSprite_, fxSprite_, redRing_, redFx_;
};

}  // namespace xq
