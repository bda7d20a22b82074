/*
 * Exercises the parts that connect objects by name: making components from a registered name,
 * calling methods listed in a table, events with stored calls and listeners, and fields declared
 * to a visitor. A scripted panel that logs its calls is the common target, so a test can tell
 * whether a call arrived and with which argument. Failures along these paths are logged, not
 * thrown, so many checks read the world's log. The last tests cover typed references and colours
 * written as hex text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "runtime/testing/test_world.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Each handler adds a line to calls, apart from CanShow, which only returns a value, and Fail,
// which throws.
class Panel : public Script {
  RT_COMPONENT(Panel, Script)

 public:
  std::vector<std::string> calls;
  void Close() { calls.push_back("Close"); }
  void SetShown(bool on) { calls.push_back(on ? "SetShown(true)" : "SetShown(false)"); }
  void SetCount(int n) { calls.push_back("SetCount(" + std::to_string(n) + ")"); }
  // std::to_string writes six decimals; the first four characters turn 2.000000 into 2.00.
  void SetAlpha(float a) { calls.push_back("SetAlpha(" + std::to_string(a).substr(0, 4) + ")"); }
  void SetTitle(const std::string& t) { calls.push_back("SetTitle(" + t + ")"); }
  bool CanShow() { return canShow; }
  void Fail() { throw std::runtime_error("handler failed"); }
  bool canShow = true;

  // Only names added here can be called by name, so a new handler needs its own line. The base
  // class's methods are added first.
  void Methods(MethodTable& m) override {
    Super::Methods(m);
    m.Add("Close", &Panel::Close);
    m.Add("SetShown", &Panel::SetShown);
    m.Add("SetCount", &Panel::SetCount);
    m.Add("SetAlpha", &Panel::SetAlpha);
    m.Add("SetTitle", &Panel::SetTitle);
    m.Add("CanShow", &Panel::CanShow);
    m.Add("Fail", &Panel::Fail);
  }
};

TEST(Registry, RegisteredClassesAreMadeByName) {
  EXPECT_TRUE(ComponentRegistry::Has("Panel"));
  auto made = ComponentRegistry::Create("Panel");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->TypeName(), "Panel");
  // A cast and not a check for the exact class: a subclass below takes over this name, so the
  // object made may be that subclass.
  EXPECT_NE(dynamic_cast<Panel*>(made.get()), nullptr);
  EXPECT_EQ(ComponentRegistry::Create("Nope"), nullptr);

  rt::test::World w;
  // Registers the class under a second name used nowhere else, so the clash does not touch the
  // real entry.
  EXPECT_TRUE(ComponentRegistry::Register<Panel>("TwicePanel"));
  EXPECT_FALSE(ComponentRegistry::Register<Panel>("TwicePanel"));
  EXPECT_TRUE(w.HasLog("component type \"TwicePanel\" is registered twice", LogLevel::Warning));
}

// A higher layer's subclass takes its base's name wherever both are linked.
class SpecialPanel : public Panel {
  RT_COMPONENT_TAKING_OVER(SpecialPanel, Panel)
};

TEST(Registry, ASubclassTakesOverItsBasesNameInEitherOrder) {
  auto made = ComponentRegistry::Create("Panel");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<SpecialPanel*>(made.get()), nullptr);
  // The object still reports the base's name, so code that looks at type names sees no difference.
  EXPECT_EQ(made->TypeName(), "Panel");

  rt::test::World w;
  // The base registering after its subclass (static set-up runs in no set order) changes
  // nothing, and is not worth a warning.
  EXPECT_FALSE(ComponentRegistry::Register<Panel>("Panel"));
  // Made again to show that the refused registration left the subclass in place.
  EXPECT_NE(dynamic_cast<SpecialPanel*>(ComponentRegistry::Create("Panel").get()), nullptr);
  EXPECT_FALSE(w.HasLog("registered twice"));
  // Two that both take over are a mistake: the first stays.
  EXPECT_FALSE(ComponentRegistry::Register<Panel>("Panel", true));
  EXPECT_TRUE(w.HasLog("component type \"Panel\" is registered twice", LogLevel::Warning));
}

// The result has three states: no value when nothing was called, true when the method returned
// true, and false when it ran but returned nothing or false. An unknown name or an unfitting
// argument gives no value and logs an error.
TEST(Methods, CallsByNameReachOnlyListedMethodsWithFittingArguments) {
  rt::test::World w;
  auto* p = GameObject::Create("Dialog")->AddComponent<Panel>();
  struct Case {
    const char* method;
    MethodArg arg;
    std::optional<bool> result;
    const char* call;  // what the panel records; nullptr for nothing
  };
  const Case cases[] = {
      {"Close", {}, false, "Close"},
      {"SetShown", true, false, "SetShown(true)"},
      {"SetCount", 3, false, "SetCount(3)"},
      {"SetAlpha", 2, false, "SetAlpha(2.00)"},  // an int widens to float
      {"SetTitle", std::string("hi"), false, "SetTitle(hi)"},
      {"SetCount", {}, false, "SetCount(0)"},  // none gives the default
      {"CanShow", {}, true, nullptr},
      {"SetCount", std::string("x"), std::nullopt, nullptr},
      {"Close", 1, std::nullopt, nullptr},
      {"Missing", {}, std::nullopt, nullptr},
      {"~Panel", {}, std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    // The panel is shared by all cases, so its log is emptied before each one.
    p->calls.clear();
    EXPECT_EQ(CallByName(*p, c.method, c.arg), c.result) << c.method;
    if (c.call) {
      EXPECT_THAT(p->calls, ElementsAre(c.call));
    } else {
      EXPECT_TRUE(p->calls.empty()) << c.method;
    }
  }
  EXPECT_TRUE(w.HasLog("no method Panel.Missing on Dialog", LogLevel::Error));
  EXPECT_TRUE(
      w.HasLog("argument does not fit void(int) Panel.SetCount on Dialog", LogLevel::Error));

  // A method that throws still counts as called: the result is false, not empty, and the exception
  // ends up in the log.
  EXPECT_EQ(CallByName(*p, "Fail"), false);
  EXPECT_TRUE(w.HasLog("exception in Panel.Fail on Dialog: handler failed", LogLevel::Error));
}

TEST(Events, PersistentCallsRunFirstThenListenersAndDeadTargetsAreSkipped) {
  rt::test::World w;
  auto* a = GameObject::Create("A")->AddComponent<Panel>();
  auto* b = GameObject::Create("B")->AddComponent<Panel>();
  // A stored call holds a target, a method name and an argument. An empty argument lets the
  // event's own value through if the method takes one, so SetShown gets true while Close is called
  // with nothing; a fixed argument such as 7 replaces the event's value.
  Event<bool> changed;
  changed.persistentCalls().push_back({a, "SetShown", {}});  // takes the event's argument
  changed.persistentCalls().push_back({a, "Close", {}});     // takes none
  changed.persistentCalls().push_back({a, "SetCount", 7});   // a fixed argument
  changed.persistentCalls().push_back({b, "SetShown", {}});
  std::vector<std::string> order;
  const auto id =
      changed.AddListener([&](bool on) { order.push_back(on ? "listener on" : "off"); });
  // Placed between two working listeners to show that an exception is logged and the later
  // listener still runs.
  changed.AddListener([](bool) { throw std::runtime_error("listener failed"); });
  changed.AddListener([&](bool) { order.push_back("last"); });

  // The stored call to b stays in the list but is skipped from now on, so its dead target is not
  // reached.
  Destroy(b->gameObject());
  changed.Invoke(true);
  EXPECT_THAT(a->calls, ElementsAre("SetShown(true)", "Close", "SetCount(7)"));
  EXPECT_THAT(order, ElementsAre("listener on", "last"));
  EXPECT_TRUE(w.HasLog("exception in event listener: listener failed", LogLevel::Error));

  changed.RemoveListener(id);
  order.clear();
  changed.Invoke(false);
  EXPECT_THAT(order, ElementsAre("last"));
  changed.RemoveAllListeners();
  EXPECT_EQ(changed.listenerCount(), 0u);
  // RemoveAllListeners clears only listeners added in code; the four stored calls remain,
  // including the one whose target is gone.
  EXPECT_EQ(changed.persistentCalls().size(), 4u);
}

// The message starts at the root itself and goes down, leaving out the inactive child. A name that
// no component lists is ignored, unlike a direct call by name, which logs an error.
TEST(Methods, BroadcastReachesEveryActiveObjectBelow) {
  rt::test::World w;
  GameObject* root = GameObject::Create("Root");
  auto* top = root->AddComponent<Panel>();
  GameObject* child = GameObject::Create("Child", &root->transform());
  auto* shown = child->AddComponent<Panel>();
  GameObject* hidden = GameObject::Create("Hidden", &root->transform());
  auto* skipped = hidden->AddComponent<Panel>();
  hidden->SetActive(false);
  root->BroadcastMessage("SetCount", 2);
  root->BroadcastMessage("NobodyHasThis");
  EXPECT_THAT(top->calls, ElementsAre("SetCount(2)"));
  EXPECT_THAT(shown->calls, ElementsAre("SetCount(2)"));
  EXPECT_TRUE(skipped->calls.empty());
  EXPECT_FALSE(w.HasLog("NobodyHasThis"));
}

// Records what each field declaration dispatched to.
class KindRecorder : public FieldVisitor {
 public:
  // Pairs of field name and kind, in the order the fields were visited.
  std::vector<std::pair<std::string, std::string>> seen;
  void VisitBool(std::string_view n, bool&, FieldMode) override { Note(n, "bool"); }
  void VisitInt(std::string_view n, int&, FieldMode) override { Note(n, "int"); }
  void VisitFloat(std::string_view n, float&, FieldMode) override { Note(n, "float"); }
  void VisitString(std::string_view n, std::string&, FieldMode) override { Note(n, "string"); }
  void VisitVec2(std::string_view n, Vec2&, FieldMode) override { Note(n, "vec2"); }
  void VisitColor(std::string_view n, Color&, FieldMode) override { Note(n, "color"); }
  // The names are indexed by the enum's number, so the current value must lie within the list.
  // Setting v to 2 afterwards lets the test see whether a change made by the visitor reaches the
  // field.
  void VisitEnum(std::string_view n, int& v, const std::vector<std::string_view>& names,
                 FieldMode) override {
    Note(n, "enum " + std::string(names[static_cast<std::size_t>(v)]));
    v = 2;
  }
  void VisitRef(std::string_view n, RefSlot& slot, FieldMode mode) override {
    Note(n, std::string("ref ") + std::string(slot.TypeName()) +
                (mode == Optional ? " optional" : ""));
  }
  void VisitEvent(std::string_view n, PersistentCalls&, FieldMode) override { Note(n, "event"); }
  void VisitRecord(std::string_view n, RecordSlot& slot, FieldMode) override {
    Note(n, "record");
    // Visits the nested fields with the same recorder, so they follow their record directly in the
    // list.
    slot.Fields(*this);
  }
  void VisitList(std::string_view n, ListSlot& slot, FieldMode) override {
    Note(n, "list of " + std::to_string(slot.size()));
    // Elements come back through the visitor under names such as [0], with the kind of the element
    // type.
    for (std::size_t i = 0; i < slot.size(); ++i) slot.Element(i, *this);
  }

 private:
  void Note(std::string_view name, std::string kind) { seen.emplace_back(name, std::move(kind)); }
};

// The order must match the list of names given in Form::Fields, because a name is found by its
// position: Sliced is 1 and gives "sliced".
enum class Fill { Simple, Sliced, Filled };

// A plain struct, not a component; its Fields method is what lets it be declared as a nested
// record.
struct Padding {
  int left = 0;
  float scale = 1;
  void Fields(FieldVisitor& f) {
    f("left", left);
    f("scale", scale);
  }
};

// Has a field for each kind the recorder can report, with int and float covered by the nested
// record.
class Form : public Script {
  RT_COMPONENT(Form, Script)

 public:
  bool flag = false;
  std::string title;
  Vec2 offset;
  Color tint;
  Fill fill = Fill::Sliced;
  Ref<GameObject> goClose;
  Ref<Panel> panel;
  Ref<RectTransform> area;
  Event<> onClick;
  Padding padding;
  std::vector<int> sizes{4, 5};

  // The order of these lines is the order in which a visitor sees the fields, and the test below
  // relies on it.
  void Fields(FieldVisitor& f) override {
    f("flag", flag);
    f("title", title);
    f("offset", offset);
    f("tint", tint);
    f("fill", fill, {"simple", "sliced", "filled"});
    f("goClose", goClose);
    f("panel", panel, Optional);
    f("area", area);
    f("onClick", onClick);
    f("padding", padding);
    f("sizes", sizes);
  }
};

// Needs no World: the form is an ordinary local object and only its declarations are read. The
// record and the list are each followed by their contents, so eleven declarations give fifteen
// entries.
TEST(Fields, EachDeclarationReachesItsKind) {
  Form form;
  KindRecorder r;
  form.Fields(r);
  EXPECT_THAT(r.seen,
              ElementsAre(Pair("flag", "bool"), Pair("title", "string"), Pair("offset", "vec2"),
                          Pair("tint", "color"), Pair("fill", "enum sliced"),
                          Pair("goClose", "ref GameObject"), Pair("panel", "ref Panel optional"),
                          Pair("area", "ref RectTransform"), Pair("onClick", "event"),
                          Pair("padding", "record"), Pair("left", "int"), Pair("scale", "float"),
                          Pair("sizes", "list of 2"), Pair("[0]", "int"), Pair("[1]", "int")));
  EXPECT_EQ(form.fill, Fill::Filled);  // the visitor's value is written back
}

TEST(Fields, RefSlotsPickAndAcceptOnlyTheirType) {
  rt::test::World w;
  GameObject* go = GameObject::Create("Go");
  auto* panel = go->AddComponent<Panel>();
  Ref<Panel> ref;
  // The slot works on ref itself, so what is set through the slot shows up in ref.
  detail::RefSlotOf<Panel> slot(ref);
  // Given an object, a slot for a component type picks that component from it, while a slot for
  // GameObject picks the object itself. Without a matching component the result is null.
  EXPECT_EQ(slot.PickFrom(*go), panel);
  EXPECT_FALSE(slot.set(go));  // a GameObject is not a Panel
  EXPECT_TRUE(slot.set(panel));
  EXPECT_EQ(ref.get(), panel);
  Ref<GameObject> goRef;
  detail::RefSlotOf<GameObject> goSlot(goRef);
  EXPECT_EQ(goSlot.PickFrom(*go), go);
  EXPECT_EQ(detail::RefSlotOf<Panel>(ref).PickFrom(*GameObject::Create("Empty")), nullptr);
}

TEST(Color, ParsesAndPrintsHex) {
  // Each pair of digits is divided by 255, so FF gives exactly 1. Six digits leave out alpha,
  // which then counts as full.
  EXPECT_EQ(Color::Parse("#3A2A1AFF"), (Color{0x3A / 255.f, 0x2A / 255.f, 0x1A / 255.f, 1}));
  EXPECT_EQ(Color::Parse("#ffffff"), Color::White());
  EXPECT_EQ(Color::Parse("#00000000"), Color::Clear());
  // Refused in turn: empty text, no digits, five digits, a missing #, letters that are not hex,
  // and seven digits.
  for (const char* bad : {"", "#", "#12345", "3A2A1AFF", "#GG0000", "#1234567"}) {
    EXPECT_FALSE(Color::Parse(bad)) << bad;
  }
  // 80 is 128 / 255, about 0.502, which has no exact float; printing has to round to the nearest
  // step to get 128 back.
  EXPECT_EQ(Color::Parse("#3A2A1A80")->ToHex(), "#3A2A1A80");
}

}  // namespace
}  // namespace rt::testing
