#pragma once
// The adaptors: each applies its landscape or its portrait settings, chosen by the screen size
// at the moment it applies.
#include "framework/ui/adapt/adapt_configs.h"
#include "framework/ui/adapt/adaptor_manager.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
class GridLayoutGroup;
class LayoutElement;
class RectTransform;
}  // namespace rt

namespace xq {

class SimpleScroller;

class RectTransformAdaptor : public ComponentAdaptor {
  RT_COMPONENT(RectTransformAdaptor, ComponentAdaptor)

 public:
  RectTransformAdaptConfig LandscapeConfig;
  RectTransformAdaptConfig PortraitConfig;

  void ApplyConfig() override;
  void Fields(rt::FieldVisitor& f) override;
};

class LayoutAdaptor : public ComponentAdaptor {
  RT_COMPONENT(LayoutAdaptor, ComponentAdaptor)

 public:
  LayoutAdaptorConfig LandscapeConfig;
  LayoutAdaptorConfig PortraitConfig;

  void ApplyConfig() override;
  void Fields(rt::FieldVisitor& f) override;
};

class LayoutElementAdaptor : public ComponentAdaptor {
  RT_COMPONENT(LayoutElementAdaptor, ComponentAdaptor)

 public:
  LayoutElementConfig LandscapeConfig;
  LayoutElementConfig PortraitConfig;

  void ApplyConfig() override;
  void Fields(rt::FieldVisitor& f) override;
};

// `edge` shows only in landscape, `bottom` only in portrait.
class BorderAdaptor : public ComponentAdaptor {
  RT_COMPONENT(BorderAdaptor, ComponentAdaptor)

 public:
  rt::Ref<rt::GameObject> bottom;
  rt::Ref<rt::GameObject> edge;

  void ApplyConfig() override;
  void Fields(rt::FieldVisitor& f) override;
};

// Shows the current orientation's layout and hides the other (when both are set).
class ScrollAdaptor : public ComponentAdaptor {
  RT_COMPONENT(ScrollAdaptor, ComponentAdaptor)

 public:
  rt::Ref<rt::GameObject> LandscapeLayout;
  rt::Ref<rt::GameObject> PortraitLayout;

  void ApplyConfig() override;
  void Fields(rt::FieldVisitor& f) override;
};

// A portrait and a landscape recycling list over the same data: on a turn the list being
// shown takes over the data of the one being hidden.
class SimplerScrollAdaptor : public ComponentAdaptor {
  RT_COMPONENT(SimplerScrollAdaptor, ComponentAdaptor)

 public:
  rt::Ref<xq::SimpleScroller> Landscape;
  rt::Ref<xq::SimpleScroller> Portrait;

  // The list of the current orientation.
  xq::SimpleScroller* SimpleScroller() const;

  void ApplyConfig() override;
  void Fields(rt::FieldVisitor& f) override;
};

// Settings only, read by the screens that carry it.
class AdaptorMask : public rt::Behaviour {
  RT_COMPONENT(AdaptorMask, rt::Behaviour)

 public:
  bool MaskSingle = false;
  bool MaskTotal = false;

  void Fields(rt::FieldVisitor& f) override {
    f("MaskSingle", MaskSingle);
    f("MaskTotal", MaskTotal);
  }
};

}  // namespace xq
