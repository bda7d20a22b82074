/*
 * Drives the UI with clicks, drags and pointer moves and checks which objects receive which
 * events. The listeners share a base that writes into a journal, so the order across several
 * objects can be compared as one list. Driver calls such as Click name an object by path and throw
 * a DriverError with a reason when the object cannot be hit. Other tests go past the driver,
 * calling ExecuteEvents or the raycast directly, or queueing raw input that the next step handles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/input/input.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/canvas_system.h"
#include "runtime/ui/empty4raycast.h"
#include "runtime/ui/event_system.h"
#include "runtime/ui/execute_events.h"
#include "runtime/ui/image.h"
#include "runtime/ui/rect_mask_2d.h"
#include "ui_fixture.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Journal = std::vector<std::string>;

// Writes the pointer events it receives into a journal as "<object> <event>".
class Listener : public Script {
 public:
  Journal* journal = nullptr;

 protected:
  void Note(const std::string& what) {
    if (journal) journal->push_back(name() + " " + what);
  }
};

// Has no drag handlers, so a drag that starts on its object has to be taken by an ancestor.
class PressListener : public Listener,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
  RT_COMPONENT(PressListener, Listener)

 public:
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

class DragListener : public Listener,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  RT_COMPONENT(DragListener, Listener)

 public:
  void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
  // Notes the vertical distance from the press, not from the last move, cut to a whole number.
  void OnDrag(PointerEventData& d) override {
    Note("drag " + std::to_string(int(d.position.y - d.pressPosition.y)));
  }
  void OnEndDrag(PointerEventData&) override { Note("end-drag"); }
};

class HoverListener : public Listener, public IPointerEnterHandler, public IPointerExitHandler {
  RT_COMPONENT(HoverListener, Listener)

 public:
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

// L has to derive from Listener, which holds the journal. Calling this twice for one object adds a
// second listener.
template <class L>
L* Listen(GameObject* go, Journal* j) {
  L* l = go->AddComponent<L>();
  l->journal = j;
  return l;
}

// MakePanel returns this by value and adds no listener. A test attaches its own, capturing its
// copy, so clicks is counted in the struct the test reads.
struct Panel {
  GameObject* root;
  Button* ok;
  GameObject* cover;
  int clicks = 0;
};

// "Panel" with a button "Ok" and, after it, a full cover "Cover".
Panel MakePanel(rt::test::World& w) {
  Panel p{};
  p.root = MakeCanvas("Panel");
  GameObject* ok = MakeChild(p.root, "Ok", {0, 0}, {200, 80});
  ok->AddComponent<Image>();
  p.ok = ok->AddComponent<Button>();
  // A later sibling lies on top, so Cover takes the hits that are aimed at Ok.
  p.cover = MakeStretched(p.root, "Cover");
  p.cover->AddComponent<Image>();
  w.Step();
  return p;
}

TEST(Click, ACoveredButtonIsNotClickableUntilTheCoverLetsHitsThrough) {
  rt::test::World w;
  Panel p = MakePanel(w);
  p.ok->onClick.AddListener([&] { ++p.clicks; });
  try {
    w.Click("Panel/Ok");
    // FAIL also leaves the test at once, so the steps below run only after the click was refused.
    FAIL() << "a covered button was clicked";
  } catch (const rt::test::DriverError& e) {
    EXPECT_STREQ(e.what(), "not clickable: covered by Panel/Cover");
  }
  // Cover stays active and in place; only its hits are let through to what lies beneath.
  p.cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  w.Click("Panel/Ok");
  w.Step();
  EXPECT_EQ(p.clicks, 1);

  p.ok->set_interactable(false);
  w.Click("Panel/Ok");  // hit, but the button does nothing
  w.Step();
  EXPECT_EQ(p.clicks, 1);
  p.ok->set_interactable(true);
  // The button itself is interactable again, so the group on its parent is what holds it back now.
  // Click does not throw here, because the button still takes the hit.
  p.root->AddComponent<CanvasGroup>()->interactable = false;  // a group above it
  w.Click("Panel/Ok");
  w.Step();
  EXPECT_EQ(p.clicks, 1);
}

TEST(Click, ReasonsADriverClickFails) {
  rt::test::World w;
  Panel p = MakePanel(w);
  // Serves as the case of an inactive target and also uncovers the rest of the panel for the other
  // cases.
  p.cover->SetActive(false);
  GameObject* label = MakeChild(p.root, "Label", {300, 300});
  label->AddComponent<Swatch>();
  GameObject* ghost = MakeChild(p.root, "Ghost", {-300, 300});
  // It is drawn but takes no hits, and with Cover off nothing else takes them there. Label
  // differs: it takes the hit, but neither it nor its parent handles a click.
  ghost->AddComponent<Swatch>()->set_raycastTarget(false);
  w.Step();
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {
      {"Panel/Nope", "not clickable: no object Panel/Nope"},
      {"Panel/Cover", "not clickable: Panel/Cover is inactive"},
      {"Panel/Label", "not clickable: nothing at Panel/Label handles it"},
      {"Panel/Ghost", "not clickable: nothing takes hits at Panel/Ghost"},
  };
  for (const Case& c : cases) {
    try {
      w.Click(c.path);
      // Unlike FAIL, this records the failure and lets the loop go on to the next case.
      ADD_FAILURE() << c.path << " was clickable";
    } catch (const rt::test::DriverError& e) {
      EXPECT_STREQ(e.what(), c.reason);
    }
  }
}

TEST(Drag, AMoveBeyondTheThresholdDragsTheScrollAndCancelsTheClick) {
  rt::test::World w;
  Journal j;
  GameObject* root = MakeCanvas("Panel");
  GameObject* scroll = MakeChild(root, "Scroll", {}, {600, 600});
  scroll->AddComponent<Empty4Raycast>();
  Listen<DragListener>(scroll, &j);
  GameObject* content = MakeStretched(scroll, "Content");
  GameObject* item = MakeChild(content, "Item", {}, {200, 80});
  item->AddComponent<Swatch>();
  Listen<PressListener>(item, &j);
  w.Step();

  // Moves 30 units in a single step, which is past the threshold. Together with the 9 units
  // further down, this places the threshold between the two.
  w.Drag("Panel/Scroll/Content/Item", {0, 30}, 1);
  // The pressed item gets its up before the drag begins and no click after it. Scroll, two levels
  // above, is the nearest object that handles drags.
  EXPECT_THAT(j, ElementsAre("Item down", "Item up", "Scroll begin-drag", "Scroll drag 30",
                             "Scroll end-drag"));
  j.clear();
  w.Drag("Panel/Scroll/Content/Item", {0, 9}, 3);  // under the threshold: a click
  EXPECT_THAT(j, ElementsAre("Item down", "Item up", "Item click"));
}

TEST(Events, PressBubblesToTheFirstHandlerAndExecuteReachesEveryReceiver) {
  rt::test::World w;
  Journal j;
  GameObject* root = MakeCanvas("Panel");
  GameObject* row = MakeChild(root, "Row", {}, {400, 100});
  Listen<PressListener>(row, &j);
  GameObject* icon = MakeChild(row, "Icon", {}, {50, 50});
  icon->AddComponent<Swatch>();
  w.Step();
  w.ClickAt({540, 960});  // the icon takes the hit; its row handles it
  w.Step();
  EXPECT_THAT(j, ElementsAre("Row down", "Row up", "Row click"));

  j.clear();
  // With two listeners on the row, one Execute call writes two equal entries.
  Listen<PressListener>(row, &j);
  PointerEventData data;
  EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(row, data));
  // Execute looks at the given object alone. It does not climb to the row as the press did, so for
  // the icon it reports that nobody handled the event.
  EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(icon, data));
  EXPECT_THAT(j, ElementsAre("Row click", "Row click"));
}

class HalfFilter : public Script, public ICanvasRaycastFilter {
  RT_COMPONENT(HalfFilter, Script)

 public:
  // Only the right half of its rect takes hits.
  bool IsRaycastLocationValid(Vec2 p) const override {
    // Converts to local coordinates, where x is 0 at the pivot. Round is centred at x 940 on the
    // screen, so 960 becomes 20 and is accepted, while 920 becomes -20 and is refused.
    return transform()->InverseTransformPoint(p).x > 0;
  }
};

TEST(Raycast, MasksAndFiltersDecideWhatIsHit) {
  rt::test::World w;
  GameObject* root = MakeCanvas("Panel");
  GameObject* viewport = MakeChild(root, "Viewport", {}, {200, 200});
  viewport->AddComponent<RectMask2D>();
  // Tall reaches from y 460 to 1460, but the viewport's mask lets only 860 to 1060 through. A
  // point at 1300 is therefore on Tall and still hits nothing.
  GameObject* tall = MakeChild(viewport, "Tall", {}, {200, 1000});
  tall->AddComponent<Swatch>();
  GameObject* round = MakeChild(root, "Round", {400, 0}, {100, 100});
  round->AddComponent<Swatch>();
  round->AddComponent<HalfFilter>();
  w.Step();
  CanvasSystem& canvases = w.world().Extension<CanvasSystem>();
  struct Case {
    Vec2 at;
    const char* hit;
  } cases[] = {
      {{540, 960}, "Tall"},   // inside the viewport
      {{540, 1300}, ""},      // on the tall child, but clipped away
      {{960, 960}, "Round"},  // right half
      {{920, 960}, ""},       // left half: filtered out
  };
  for (const Case& c : cases) {
    GameObject* hit = canvases.Raycast(c.at);
    // Raycast gives null where nothing is hit, which the table writes as an empty name.
    EXPECT_EQ(hit ? hit->name() : "", c.hit) << c.at.x << "," << c.at.y;
  }
}

TEST(Events, HoverSendsEnterAndExitAlongTheTree) {
  rt::test::World w;
  Journal j;
  GameObject* root = MakeCanvas("Panel");
  GameObject* a = MakeChild(root, "A", {-200, 0});
  a->AddComponent<Swatch>();
  Listen<HoverListener>(a, &j);
  GameObject* b = MakeChild(root, "B", {200, 0});
  b->AddComponent<Swatch>();
  Listen<HoverListener>(b, &j);
  Listen<HoverListener>(root, &j);
  // This test depends on hover being on, so it is set before the first move is queued.
  w.world().Extension<EventSystem>().hover = true;
  w.Step();
  // Queue only stores the move; the enter and exit events follow in the next step. A is centred at
  // x 340 and B at 740.
  w.world().Extension<InputSystem>().Queue(
      {.kind = InputEvent::Kind::PointerMove, .position = {340, 960}});
  w.Step();
  w.world().Extension<InputSystem>().Queue(
      {.kind = InputEvent::Kind::PointerMove, .position = {740, 960}});
  w.Step();
  // Enter goes from the outside in, Panel before A. Moving from A to B stays within Panel, so
  // Panel gets neither an exit nor a second enter.
  EXPECT_THAT(j, ElementsAre("Panel enter", "A enter", "A exit", "B enter"));
}

}  // namespace
}  // namespace rt::testing
