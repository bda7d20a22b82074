/*
 * SetData only stores the item; LateUpdate asks it for its position anew each time, so the graphic
 * keeps up with an item that moves.
 */
#include "framework/focus/focus_finger.h"

#include <algorithm>

#include "framework/ui/widgets/tv_mode.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/core/time.h"

namespace xq::ZPlugin::Focus {

rt::RectTransform* FocusFinger::Content() const {
  return traContent ? traContent.get() : transform();
}

void FocusFinger::SetData(FocusItem* item) {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  item_ = item;
}

void FocusFinger::SetPositionDir(rt::Vec2 pos) {
  rt::RectTransform* content = Content();
  content->set_position({pos.x, pos.y, content->position().z});
}

void FocusFinger::LateUpdate() {
  FocusItem* item = item_.get();
  if (!item) return;
  // Passing false lets an active ForceFocusPos decide the place.
  const rt::Vec2 target = item->GetFocusPos(false);
  if (!item->UseLerpEffect) {
    SetPositionDir(target);
    return;
  }
  const rt::Vec2 at = Content()->position().xy();
  // The step is a share of the remaining distance: a 0.02 s frame covers 15 * 0.02 = 0.3 of it.
  // The cap at 1 keeps a long frame from overshooting.
  const auto t = static_cast<float>(std::min(1.0, kGlideRate * rt::Time::unscaledDeltaTime()));
  SetPositionDir(at + (target - at) * t);
}

void FingerTV::Start() {
  gameObject()->SetActive(TvMode::IsOn());
}

}  // namespace xq::ZPlugin::Focus
