#pragma once
// What the layout pass asks of components (see layout_system.h for the order of the pass).
//
// - A layout element states the sizes it would like along each axis: minimum, preferred and
//   flexible (a share of the space left over); -1 says it has no opinion. Of the elements on
//   one object, the highest layoutPriority with an opinion wins a property (ties: the larger).
// - A layout controller sets rects: a self controller its own (a size fitter), any other one
//   those of its children (a layout group).
// - A layout ignorer takes its object out of its parent's layout.

namespace rt {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Run bottom-up before the sizes of that axis are read; the vertical one after every width
  // of the pass has been set, so heights may depend on widths.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}

  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// Sets its own object's rect; on one object it runs before the controllers of children.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace rt
