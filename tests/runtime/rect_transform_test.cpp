/*
 * Checks how a RectTransform turns anchors, pivot, sizeDelta and anchoredPosition into a rect and
 * a position, and how setters that work the other way solve for those stored values. Node builds
 * the small trees and ExpectNear compares results that went through float arithmetic, while values
 * that are merely stored are compared exactly. The later tests cover moving between parents,
 * sibling order, lookups by path, and which script callbacks a change of parent or size sets off.
 * Each test makes its own World first, and the objects it creates live there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/core/gameobject.h"
#include "runtime/core/world.h"
#include "runtime/testing/test_world.h"
#include "tests/runtime/recorder.h"

namespace rt::testing {
namespace {

using ::testing::ElementsAre;

// Compares per axis with an absolute tolerance, because rotations and anchor fractions do not come
// out exact in float. A failure is reported at these lines, not at the caller's.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A null parent makes the object a root. Anchors and pivot keep their defaults, so a size given
// here is the real size as long as the test does not spread the anchors. The reference points into
// the created object and is good only while that object exists.
RectTransform& Node(const char* name, RectTransform* parent, Vec2 size) {
  RectTransform& t = GameObject::Create(name, parent)->transform();
  t.set_sizeDelta(size);
  return t;
}

TEST(RectTransform, PlacementFollowsAnchorsPivotAndSizeDelta) {
  rt::test::World w;
  RectTransform& parent = Node("Parent", nullptr, {400, 200});  // rect (-200,-100) 400x200
  // The rect is in the child's own space with the pivot at the origin, so its corner is -pivot *
  // size. The local position is where the pivot lies measured from the parent's pivot, here the
  // parent's centre.
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect rect;
    Vec2 localPosition;
  };
  // On each axis the size is the anchor span times the parent size plus sizeDelta, and the
  // position is the point at the pivot's fraction between the anchors plus anchoredPosition. In
  // the last case the width is 1 * 400 + 0 = 400 and the height 0 * 200 + 60 = 60; the anchors lie
  // at y = 100, so the pivot lands at 100 - 10 = 90.
  const Case cases[] = {
      // centred point anchors: the size is sizeDelta, the position anchoredPosition
      {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
      // stretched over the parent with 10 px inset on every side
      {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {-190, -90, 380, 180}, {0, 0}},
      // bottom-left anchor and pivot
      {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 40}, {0, 0, 30, 40}, {-195, -95}},
      // stretched horizontally along the top, pivot at the top
      {{0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 60}, {-200, -60, 400, 60}, {0, 90}},
  };
  for (const Case& c : cases) {
    // The children pile up under one parent with the same name, which does no harm: a child's
    // placement depends on its parent, not on its siblings.
    RectTransform& t = Node("Child", &parent, c.sizeDelta);
    t.set_anchorMin(c.anchorMin);
    t.set_anchorMax(c.anchorMax);
    t.set_pivot(c.pivot);
    t.set_anchoredPosition(c.anchored);
    EXPECT_EQ(t.rect(), c.rect);
    ExpectNear(t.localPosition().xy(), c.localPosition);
  }
}

TEST(RectTransform, SettingOffsetsAndLocalPositionSolvesForTheStoredValues) {
  rt::test::World w;
  RectTransform& parent = Node("Parent", nullptr, {400, 200});
  RectTransform& t = Node("Child", &parent, {0, 0});
  t.Stretch();
  // An off-centre pivot with different x and y fractions shows up a solver that mixes the axes or
  // assumes 0.5.
  t.set_pivot({0.25f, 0.75f});
  t.set_offsetMin({10, 20});
  t.set_offsetMax({-30, -40});
  // 400 - 10 - 30 = 360 and 200 - 20 - 40 = 140. Setting offsetMax must leave the offsetMin set
  // before it alone, although both are derived from the same sizeDelta and anchoredPosition.
  EXPECT_EQ(t.rect().size(), (Vec2{360, 140}));
  ExpectNear(t.offsetMin(), {10, 20});
  ExpectNear(t.offsetMax(), {-30, -40});

  // With the offsets above the pivot lies at (-100, 25) in the parent, so this is a real move. It
  // has to change the anchored position alone and leave the size as it was; z has no anchor and is
  // kept as given.
  t.set_localPosition({7, 8, 3});
  ExpectNear(t.localPosition().xy(), {7, 8});
  EXPECT_EQ(t.localPosition().z, 3);
  EXPECT_EQ(t.rect().size(), (Vec2{360, 140}));
}

// Both parents are scaled uniformly. A rotated child under unevenly scaled axes would be sheared,
// which a local rotation and scale cannot express, so the corners could not be kept.
TEST(RectTransform, SetParentKeepingWorldPlacementKeepsTheFourWorldCorners) {
  rt::test::World w;
  RectTransform& a = Node("A", nullptr, {300, 300});
  a.set_localPosition({50, -20, 0});
  a.set_localEulerAngles({0, 0, 30});
  a.set_localScale({2, 2, 1});
  RectTransform& b = Node("B", nullptr, {500, 100});
  b.set_localPosition({-100, 60, 0});
  b.set_localEulerAngles({0, 0, -45});
  b.set_localScale({0.5f, 0.5f, 1});

  RectTransform& t = Node("T", &a, {0, 0});
  t.set_anchorMin({0.1f, 0.2f});
  t.set_anchorMax({0.6f, 0.9f});
  t.set_pivot({0.3f, 0.8f});
  t.set_sizeDelta({12, -8});
  t.set_anchoredPosition({15, 25});
  t.set_localEulerAngles({0, 0, 70});
  // The negative x scale mirrors the child; the solved local scale and rotation must keep that
  // mirroring, or the corners would change places.
  t.set_localScale({-1.5f, 0.75f, 1});

  const auto before = t.GetWorldCorners();
  // The anchors span 150 x 210 units of a but 250 x 70 of b, so an unchanged sizeDelta would give
  // the rect another size under b.
  t.SetParent(&b, true);
  EXPECT_EQ(t.parent(), &b);
  const auto after = t.GetWorldCorners();
  for (int i = 0; i < 4; ++i) ExpectNear(after[i], before[i]);
  EXPECT_EQ(t.anchorMin(), (Vec2{0.1f, 0.2f}));  // anchors stay; the offsets were solved

  t.SetParent(nullptr, true);  // to the scene root
  const auto atRoot = t.GetWorldCorners();
  // Compared with the corners from before the first move, so errors of both moves would add up
  // here.
  for (int i = 0; i < 4; ++i) ExpectNear(atRoot[i], before[i]);
}

TEST(RectTransform, SetParentWithoutWorldPlacementKeepsTheLocalValues) {
  rt::test::World w;
  RectTransform& a = Node("A", nullptr, {300, 300});
  RectTransform& b = Node("B", nullptr, {500, 100});
  // The scale makes the world placement differ under b, so a SetParent that ignored its false
  // argument would have to change the local values.
  b.set_localScale({3, 3, 1});
  RectTransform& t = Node("T", &a, {40, 50});
  t.set_anchoredPosition({5, 6});
  t.set_localEulerAngles({0, 0, 10});
  t.SetParent(&b, false);
  EXPECT_EQ(t.anchoredPosition(), (Vec2{5, 6}));
  EXPECT_EQ(t.sizeDelta(), (Vec2{40, 50}));
  EXPECT_EQ(t.localEulerAngles().z, 10);
  EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
}

TEST(RectTransform, MirroringHalfTurnAndPointTransformsRoundTrip) {
  rt::test::World w;
  RectTransform& t = Node("T", nullptr, {100, 100});
  t.set_localPosition({10, 0, 0});
  t.set_localEulerAngles({0, 180, 0});  // mirrors x
  // The half turn gives x' = 10 - x, which leaves x = 5 in place. That point alone could not tell
  // a mirror from no transform; the next one can.
  ExpectNear(t.TransformPoint({5, 7}), {5, 7});
  ExpectNear(t.TransformPoint({-5, 7}), {15, 7});
  t.set_localEulerAngles({0, 0, 90});
  t.set_localScale({2, 2, 1});
  // Scale comes first, then rotation, then position: (1, 0) becomes (2, 0), turns to (0, 2) and
  // moves to (10, 2).
  ExpectNear(t.TransformPoint({1, 0}), {10, 2});
  ExpectNear(t.InverseTransformPoint(t.TransformPoint({3, -4})), {3, -4});
  Vec2 local;
  // For this root the screen point equals the world point, so the result is the inverse of the
  // transform just checked.
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPoint(t, {10, 2}, &local));
  ExpectNear(local, {1, 0});
}

TEST(RectTransform, SiblingOrderAndPathLookups) {
  rt::test::World w;
  RectTransform& root = Node("Root", nullptr, {});
  RectTransform& a = Node("A", &root, {});
  RectTransform& b = Node("B", &a, {});
  RectTransform& c = Node("C", &b, {});
  Node("Second", &root, {});
  RectTransform& third = Node("Third", &root, {});
  b.gameObject()->SetActive(false);

  EXPECT_EQ(root.Find("A/B/C"), &c);  // through an inactive object
  EXPECT_EQ(root.Find("A/X"), nullptr);
  // A later sibling of the same name is searched when the first lacks the rest of the path.
  RectTransform& twin = Node("A", &root, {});
  RectTransform& deep = Node("D", &twin, {});
  EXPECT_EQ(root.Find("A/D"), &deep);
  EXPECT_EQ(root.Find("A/B/C"), &c);
  EXPECT_EQ(root.Find("A"), &a);
  // Takes the second A out from under Root, which leaves the three children A, Second and Third
  // for the index checks below.
  twin.SetParent(nullptr);
  EXPECT_EQ(root.FindDeep("C"), &c);
  EXPECT_EQ(a.GetSiblingIndex(), 0);

  // The order goes from A, Second, Third to Second, Third, A. Third then moves to the front, and
  // index 99 is cut to the last one, 2, giving Second, A, Third.
  a.SetAsLastSibling();
  EXPECT_EQ(a.GetSiblingIndex(), root.childCount() - 1);
  EXPECT_EQ(root.GetChild(0)->name(), "Second");
  third.SetAsFirstSibling();
  third.SetSiblingIndex(99);  // clamped
  EXPECT_EQ(root.GetChild(2), &third);

  EXPECT_EQ(w.Find("Root/A/B/C"), c.gameObject());
  EXPECT_EQ(FindObject("C"), nullptr);  // under an inactive object
}

TEST(RectTransform, GlobalFindSeesOnlyActiveObjects) {
  rt::test::World w;
  RectTransform& canvas = Node("Canvas", nullptr, {});
  RectTransform& group = Node("Group", &canvas, {});
  // The inactive object is created first, so a lookup that took the first match by name would
  // return the wrong one.
  GameObject* hidden = GameObject::Create("LocationDialog(Clone)", &group);
  hidden->SetActive(false);
  GameObject* shown = GameObject::Create("LocationDialog(Clone)", &group);
  EXPECT_EQ(FindObject("LocationDialog(Clone)"), shown);
  EXPECT_EQ(FindObject("Canvas/Group/LocationDialog(Clone)"), shown);
  EXPECT_EQ(FindObject("Group/LocationDialog(Clone)"), nullptr);  // a path starts at a root
}

TEST(RectTransform, SetParentRefusesCyclesAndReactivatesUnderAnActiveParent) {
  // Locals are destroyed in reverse order, so the journal outlives the world whose recorder points
  // to it.
  Journal j;
  rt::test::World w;
  RectTransform& a = Node("A", nullptr, {});
  RectTransform& b = Node("B", &a, {});
  b.SetParent(&b);
  // b is already a child of a, so this would close a loop. The refused call leaves a a root.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(w.HasLog("SetParent: A/B is inside A", LogLevel::Error));

  RectTransform& off = Node("Off", nullptr, {});
  off.gameObject()->SetActive(false);
  RectTransform& moved = Node("Moved", &off, {});
  // Added under an inactive parent, the recorder gets no Awake yet. Both entries below come from
  // SetParent itself, as no frame is stepped.
  moved.gameObject()->AddComponent<Recorder>(&j, "m");
  moved.SetParent(&a, false);
  EXPECT_THAT(j, ElementsAre("m.Awake", "m.OnEnable"));
}

TEST(RectTransform, SizeChangesAreReportedInTheLayoutPhaseOnly) {
  Journal j;
  rt::test::World w;
  RectTransform& parent = Node("Parent", nullptr, {100, 100});
  RectTransform& child = Node("Child", &parent, {0, 0});
  child.Stretch();
  child.gameObject()->AddComponent<Recorder>(&j, "child");
  w.Step();
  // The first layout of a new rect is not reported as a change.
  EXPECT_THAT(Only(j, "OnRectTransformDimensionsChange"), ::testing::IsEmpty());
  // The child is stretched, so the parent's new width changes its size too, while the move that
  // follows changes no size. Neither setter reports anything by itself.
  parent.set_sizeDelta({200, 100});
  parent.set_anchoredPosition({5, 5});
  EXPECT_THAT(Only(j, "OnRectTransformDimensionsChange"), ::testing::IsEmpty());
  // Two frames give one entry: the first reports the change, the second finds nothing new.
  w.Step(2);
  EXPECT_THAT(Only(j, "OnRectTransformDimensionsChange"),
              ElementsAre("child.OnRectTransformDimensionsChange"));
}

}  // namespace
}  // namespace rt::testing
