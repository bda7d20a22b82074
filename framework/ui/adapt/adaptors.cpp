/*
 * Applies one of two settings, or shows one of two objects, according to the orientation of the
 * screen. Each call asks AdaptorManager::IsLandscape afresh and no adaptor records what it applied
 * last, so a repeated call works from the screen as it is now. Adaptors for an optional component
 * do nothing when the object lacks it.
 */
#include "framework/ui/adapt/adaptors.h"

#include <memory>

#include "framework/ui/widgets/simple_scroller.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/layout/grid_layout_group.h"
#include "runtime/ui/layout/layout_element.h"

namespace xq {
namespace {

template <class T>
const T& Pick(const T& landscape, const T& portrait) {
  // Returns a reference to one of its arguments, so callers must pass objects that outlive the
  // use, as the config members do.
  return AdaptorManager::IsLandscape() ? landscape : portrait;
}

void Show(const rt::Ref<rt::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void RectTransformAdaptor::ApplyConfig() {
  Pick(LandscapeConfig, PortraitConfig).ApplyTo(*transform());
}

void RectTransformAdaptor::Fields(rt::FieldVisitor& f) {
  f("LandscapeConfig", LandscapeConfig);
  f("PortraitConfig", PortraitConfig);
}

void LayoutAdaptor::ApplyConfig() {
  if (auto* grid = gameObject()->GetComponent<rt::GridLayoutGroup>()) {
    Pick(LandscapeConfig, PortraitConfig).ApplyTo(*grid);
  }
}

void LayoutAdaptor::Fields(rt::FieldVisitor& f) {
  f("LandscapeConfig", LandscapeConfig);
  f("PortraitConfig", PortraitConfig);
}

void LayoutElementAdaptor::ApplyConfig() {
  if (auto* element = gameObject()->GetComponent<rt::LayoutElement>()) {
    element->set_ignoreLayout(Pick(LandscapeConfig, PortraitConfig).isIgnore);
  }
}

void LayoutElementAdaptor::Fields(rt::FieldVisitor& f) {
  f("LandscapeConfig", LandscapeConfig);
  f("PortraitConfig", PortraitConfig);
}

void BorderAdaptor::ApplyConfig() {
  const bool landscape = AdaptorManager::IsLandscape();
  // The two objects are independent: either may be unset, and Show then skips it.
  Show(edge, landscape);
  Show(bottom, !landscape);
}

void BorderAdaptor::Fields(rt::FieldVisitor& f) {
  f("bottom", bottom, rt::Optional);
  f("edge", edge, rt::Optional);
}

void ScrollAdaptor::ApplyConfig() {
  // Both layouts are required before anything switches, so a lone layout is never hidden with
  // nothing to replace it.
  if (!LandscapeLayout || !PortraitLayout) return;
  const bool landscape = AdaptorManager::IsLandscape();
  Show(PortraitLayout, !landscape);
  Show(LandscapeLayout, landscape);
}

void ScrollAdaptor::Fields(rt::FieldVisitor& f) {
  f("LandscapeLayout", LandscapeLayout, rt::Optional);
  f("PortraitLayout", PortraitLayout, rt::Optional);
}

xq::SimpleScroller* SimplerScrollAdaptor::SimpleScroller() const {
  // Follows the screen directly, so between a turn and the manager's Update it can already name
  // the list that is still hidden. It is null when that list is unset.
  return AdaptorManager::IsLandscape() ? Landscape.get() : Portrait.get();
}

void SimplerScrollAdaptor::ApplyConfig() {
  xq::SimpleScroller* landscapeList = Landscape.get();
  xq::SimpleScroller* portraitList = Portrait.get();
  if (!landscapeList || !portraitList) return;
  const bool landscape = AdaptorManager::IsLandscape();
  xq::SimpleScroller* shown = landscape ? landscapeList : portraitList;
  xq::SimpleScroller* hidden = landscape ? portraitList : landscapeList;
  // After a turn the list to hide is the one that was showing, so its data is handed over before
  // the other is activated. If it has none, the shown list keeps what it holds.
  if (const std::shared_ptr<IDataList> data = hidden->Data()) shown->SetDatas(data);
  shown->gameObject()->SetActive(true);
  hidden->gameObject()->SetActive(false);
}

void SimplerScrollAdaptor::Fields(rt::FieldVisitor& f) {
  f("Landscape", Landscape, rt::Optional);
  f("Portrait", Portrait, rt::Optional);
}

}  // namespace xq
