#pragma once
// Sizes set by hand for the layout of its object: any of them left at -1 leaves that property
// to the object's other elements. With ignoreLayout the object keeps its own rect and its
// parent's layout group passes it over.

#include <string_view>

#include "runtime/core/component.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/ui/layout/layout_interfaces.h"

namespace rt {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
  RT_COMPONENT(LayoutElement, Behaviour)

 public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void set_ignoreLayout(bool on) { ignoreLayout_ = on; }

  float minWidth() const override { return minWidth_; }
  void set_minWidth(float v) { minWidth_ = v; }
  float minHeight() const override { return minHeight_; }
  void set_minHeight(float v) { minHeight_ = v; }
  float preferredWidth() const override { return preferredWidth_; }
  void set_preferredWidth(float v) { preferredWidth_ = v; }
  float preferredHeight() const override { return preferredHeight_; }
  void set_preferredHeight(float v) { preferredHeight_ = v; }
  float flexibleWidth() const override { return flexibleWidth_; }
  void set_flexibleWidth(float v) { flexibleWidth_ = v; }
  float flexibleHeight() const override { return flexibleHeight_; }
  void set_flexibleHeight(float v) { flexibleHeight_ = v; }
  int layoutPriority() const override { return layoutPriority_; }
  void set_layoutPriority(int v) { layoutPriority_ = v; }

  void Fields(FieldVisitor& f) override {
    Behaviour::Fields(f);
    f("ignoreLayout", ignoreLayout_);
    f("minWidth", minWidth_);
    f("minHeight", minHeight_);
    f("preferredWidth", preferredWidth_);
    f("preferredHeight", preferredHeight_);
    f("flexibleWidth", flexibleWidth_);
    f("flexibleHeight", flexibleHeight_);
    f("layoutPriority", layoutPriority_);
  }

 private:
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

}  // namespace rt
