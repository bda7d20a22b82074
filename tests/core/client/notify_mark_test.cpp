/*
 * Checks flags linked into a tree: a child that turns on adds one to its parent's count, the
 * parent is on while that count is above zero, and the change climbs further up. Moving, resetting
 * or destroying a mark has to keep the counts and links in step, or a parent would stay on without
 * cause.
 */
#include "core/client/notify_mark.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/client/client.h"
#include "runtime/testing/test_world.h"

namespace xq {
namespace {

using ::testing::ElementsAre;

TEST(NotifyMark, AParentNotifiesWhileAnyChildDoes) {
  NotifyMark root, shop, mail, freeAd;
  shop.SetParentNotify(&root);
  mail.SetParentNotify(&root);
  freeAd.SetParentNotify(&shop);
  std::vector<bool> heard;
  auto listening = root.OnChange([&](bool on) { heard.push_back(on); });

  // shop's count goes from 0 to 1, which turns shop on and raises root's count to 1. mail then
  // makes it 2, but root is already on, so its listener hears nothing new.
  freeAd.ChangeNotify(true);  // up two levels
  EXPECT_TRUE(shop.IsNotify());
  EXPECT_TRUE(static_cast<bool>(root));
  mail.ChangeNotify(true);
  EXPECT_EQ(root.SubNotifyCount(), 2);
  freeAd.ChangeNotify(true);  // no change: nothing moves
  EXPECT_EQ(shop.SubNotifyCount(), 1);

  // shop drops to 0 and gives back its share, which takes root from 2 to 1; root stays on through
  // mail.
  freeAd.ChangeNotify(false);
  EXPECT_FALSE(shop.IsNotify());
  EXPECT_TRUE(root.IsNotify());
  mail.ChangeNotify(false);
  EXPECT_EQ(root.SubNotifyCount(), 0);
  EXPECT_FALSE(root.IsNotify());
  EXPECT_THAT(heard, ElementsAre(false, true, false));  // the current flag first
}

TEST(NotifyMark, ListenersHearTheCurrentFlagThenEachChange) {
  NotifyMark mark;
  mark.ChangeNotify(true);
  std::vector<bool> heard;
  {
    auto listening = mark.OnChange([&](bool on) { heard.push_back(on); });
    mark.ChangeNotify(true);
    mark.ChangeNotify(false);
  }
  mark.ChangeNotify(true);  // the subscription is gone
  EXPECT_THAT(heard, ElementsAre(true, false));

  auto again = mark.OnChange([&](bool on) { heard.push_back(on); });
  mark.Reset();  // stops notifying (heard), then forgets its listeners
  mark.ChangeNotify(true);
  EXPECT_THAT(heard, ElementsAre(true, false, true, false));
}

TEST(NotifyMark, MovingOrResettingAChildMovesItsShare) {
  NotifyMark first, second, child;
  child.ChangeNotify(true);
  // The child is already on, so making the link must itself add its share to the parent.
  child.SetParentNotify(&first);
  EXPECT_TRUE(first.IsNotify());
  child.SetParentNotify(&second);
  EXPECT_FALSE(first.IsNotify());
  EXPECT_EQ(second.SubNotifyCount(), 1);
  child.Reset();
  EXPECT_FALSE(second.IsNotify());
  EXPECT_EQ(child.ParentMark(), nullptr);

  child.SetParentNotify(&second);
  child.ChangeNotify(true);
  // The count drops to 0 while the child stays linked and on. The child must then not subtract its
  // share a second time, which would bring the count to -1.
  second.CleanSub();
  EXPECT_FALSE(second.IsNotify());
  child.ChangeNotify(false);  // its share was already cleaned away
  EXPECT_EQ(second.SubNotifyCount(), 0);
  child.ChangeNotify(true);
  EXPECT_TRUE(second.IsNotify());
}

TEST(NotifyMark, MarksThatGoAwayLeaveNoDanglingLinks) {
  NotifyMark root;
  {
    NotifyMark child;
    // The child is still on when its scope ends, so its destructor has to take its share off root.
    child.SetParentNotify(&root);
    child.ChangeNotify(true);
    EXPECT_TRUE(root.IsNotify());
  }
  EXPECT_FALSE(root.IsNotify());

  NotifyMark orphan;
  {
    auto parent = std::make_unique<NotifyMark>();
    // Here the parent goes first, so it has to clear the link held by its child.
    orphan.SetParentNotify(parent.get());
  }
  EXPECT_EQ(orphan.ParentMark(), nullptr);
  orphan.ChangeNotify(true);  // reaches no freed parent
  EXPECT_TRUE(orphan.IsNotify());
}

TEST(NotifyMark, TheClientHoldsTheRoot) {
  rt::test::World w;
  Client* client = Client::Create();
  NotifyMark freeAd;
  freeAd.SetParentNotify(&client->RootNotifyMark);
  freeAd.ChangeNotify(true);
  EXPECT_TRUE(client->RootNotifyMark.IsNotify());
  // Takes the local mark's share off the client's root before the mark goes out of scope.
  freeAd.SetParentNotify(nullptr);
}

}  // namespace
}  // namespace xq
