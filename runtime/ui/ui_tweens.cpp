/*
 * Builds tweens from a getter, a setter, an end value and a duration, then sets the animated
 * object as the tween's target. The lambdas capture raw pointers and do not check them, so the
 * object must be non-null and alive whenever a tween reads or writes it.
 */
#include "runtime/ui/ui_tweens.h"

#include "runtime/anim/tween_manager.h"
#include "runtime/anim/tweens.h"
#include "runtime/anim/value_tween.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/graphic.h"
#include "runtime/ui/image.h"

namespace rt::tw {

Handle To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return Tweens().Make<ValueTween<Color>>(std::move(get), std::move(set), end, duration);
}

Handle Fade(CanvasGroup* group, float endAlpha, float duration) {
  Handle h = To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, endAlpha,
                duration);
  h->SetTarget(group);
  return h;
}

Handle Fade(Graphic* graphic, float endAlpha, float duration) {
  Handle h = To([graphic] { return graphic->color().a; },
                [graphic](float a) {
                  // The colour is read afresh at each write, so red, green and blue changed while
                  // the fade runs are kept; a colour captured at the start would overwrite them.
                  Color c = graphic->color();
                  c.a = a;
                  graphic->set_color(c);
                },
                endAlpha, duration);
  h->SetTarget(graphic);
  return h;
}

Handle ColorTo(Graphic* graphic, Color end, float duration) {
  Handle h = To([graphic] { return graphic->color(); },
                [graphic](Color c) { graphic->set_color(c); }, end, duration);
  h->SetTarget(graphic);
  return h;
}

Handle FillAmount(Image* image, float end, float duration) {
  Handle h = To([image] { return image->fillAmount(); },
                [image](float v) { image->set_fillAmount(v); }, end, duration);
  h->SetTarget(image);
  return h;
}

}  // namespace rt::tw
