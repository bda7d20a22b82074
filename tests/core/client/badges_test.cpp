// Red-dot badges and the screen parts shown by configuration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/custom_control_btn.h"
#include "core/client/event_manager.h"
#include "core/client/red_point_system.h"
#include "core/client/show_by_net_config.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"
#include "tests/support/tool/run_tool.h"

namespace xq {
namespace {

using ::testing::ElementsAre;

// The kinds are filled in before the caller's first Step, after which the tests read whether the
// badge is shown.
RedPointSystem* MakeBadge(std::vector<RedPointEnum> kinds) {
  auto* badge = rt::GameObject::Create("Badge")->AddComponent<RedPointSystem>();
  badge->TypeList = std::move(kinds);
  return badge;
}

// Reports a change of one kind. Badges react inside the call, so the tests can look at them
// straight afterwards without a Step.
void Raise(RedPointEnum kind) {
  EventManager::RedPoint_UpdateEvent.Trigger({kind});
}

// Walks one badge of two kinds through its life. Changing what a predicate returns does nothing by
// itself; the badge asks again only when an event concerns it.
TEST(RedPointSystem, ShowsWhileAPredicateOfItsKindsHolds) {
  rt::test::World w;
  Client::Create();
  bool lucky = true;
  // Counts how often the predicate is asked, which shows whether the badge looked at it at all.
  int luckyAsks = 0;
  RedPointSystem::RedPointRegister(RedPointEnum::LuckyTurn, [&] {
    ++luckyAsks;
    return lucky;
  });
  RedPointSystem* badge = MakeBadge({RedPointEnum::Sign, RedPointEnum::LuckyTurn});
  rt::GameObject* object = badge->gameObject();
  w.Step();
  EXPECT_TRUE(object->activeSelf());  // Sign has no predicate, LuckyTurn holds

  lucky = false;
  // The predicate is already false here, so the badge staying visible proves that it was not asked
  // again.
  Raise(RedPointEnum::TimeGift);  // not one of its kinds
  EXPECT_TRUE(object->activeSelf());
  Raise(RedPointEnum::LuckyTurn);
  EXPECT_FALSE(object->activeSelf());

  lucky = true;
  EventManager::RedPoint_UpdateEvent.Trigger({});  // no kind: nothing to do
  EXPECT_FALSE(object->activeSelf());
  // None works as a refresh for a badge whatever its kinds are, unlike the empty list just above.
  Raise(RedPointEnum::None);
  EXPECT_TRUE(object->activeSelf());

  // Kinds are asked in order, up to the first that holds.
  RedPointSystem::RedPointRegister(RedPointEnum::Sign, [] { return true; });
  luckyAsks = 0;
  // Sign comes first in the list and now holds, so LuckyTurn is not asked and the count stays at
  // 0.
  Raise(RedPointEnum::Sign);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(luckyAsks, 0);

  rt::Destroy(object);
  Raise(RedPointEnum::LuckyTurn);
  Raise(RedPointEnum::Sign);
  EXPECT_EQ(luckyAsks, 0);  // a destroyed badge no longer listens
}

// A kind that nobody registered counts as not holding, so the badge ends up hidden and not left in
// its initial visible state.
TEST(RedPointSystem, ABadgeWithoutPredicatesIsHidden) {
  rt::test::World w;
  Client::Create();
  RedPointSystem* badge = MakeBadge({RedPointEnum::OnlineGift});
  w.Step();
  EXPECT_FALSE(badge->gameObject()->activeSelf());
}

// The predicates belong to the models of one client; a badge made after a restart must not
// reach them.
TEST(RedPointSystem, PredicatesGoWithTheClient) {
  rt::test::World w;
  Client* client = Client::Create();
  RedPointSystem::RedPointRegister(RedPointEnum::Sign, [] { return true; });
  client->Destroy();
  // Lets the first client's removal run its course before a second one is created.
  w.Step();
  Client::Create();
  // Uses the same kind as the predicate registered above, so a predicate that had survived would
  // show this badge.
  RedPointSystem* badge = MakeBadge({RedPointEnum::Sign});
  w.Step();
  EXPECT_FALSE(badge->gameObject()->activeSelf());
}

TEST(ShowByNetConfig, ShowsItsObjectExactlyWhenTheLinkIsSupported) {
  struct Case {
    ExternalLink type;
    bool supported;
  } cases[] = {
      {ExternalLink::CDKey, false},       {ExternalLink::CDKey, true},
      {ExternalLink::UserFeedback, true}, {ExternalLink::UserFeedback, false},
      {ExternalLink::UserCenter, false},  {ExternalLink::SNS, true},
  };
  for (const Case& c : cases) {
    // A new world for each case, so neither the client nor its configuration carries over.
    rt::test::World w;
    ClientConfig& config = *Client::Create()->Config;
    // All four switches get the same value, so the table needs no mapping from link type to
    // switch.
    config.SupportCDKey = config.SupportFeedback = config.SupportUserCenter = config.SupportSNS =
        c.supported;
    rt::GameObject* object = rt::GameObject::Create("Link");
    object->AddComponent<ShowByNetConfig>()->type = c.type;
    w.Step();
    EXPECT_EQ(object->activeSelf(), c.supported) << static_cast<int>(c.type);
  }
}

// Covers two ways of having nothing to decide by: first no client exists to read a configuration
// from, then a client exists but the type is 0. In both the object keeps the active state it was
// created with.
TEST(ShowByNetConfig, NoLinkTypeOrNoClientLeavesTheObjectAlone) {
  rt::test::World w;
  rt::GameObject* orphan = rt::GameObject::Create("Orphan");
  orphan->AddComponent<ShowByNetConfig>()->type = ExternalLink::CDKey;
  w.Step();
  EXPECT_TRUE(orphan->activeSelf());

  Client::Create()->Config->SupportSNS = false;
  rt::GameObject* unnamed = rt::GameObject::Create("Unnamed");
  // Set to 0 by a cast, which stands for a component whose link type was not filled in.
  unnamed->AddComponent<ShowByNetConfig>()->type = static_cast<ExternalLink>(0);
  w.Step();
  EXPECT_TRUE(unnamed->activeSelf());
}

// Loads a template and checks that the components and their field values arrive on the copy, so a
// renamed component or field shows up here.
TEST(ClientComponents, TemplatesNameThemWithTheirFields) {
  rt::test::World w({.assets = XQ_CLIENT_TEMPLATE_ASSETS});
  auto tpl = rt::Assets::Load<rt::Template>("UI/ClientComponents");
  ASSERT_TRUE(tpl);
  rt::GameObject* copy = rt::Instantiate(*tpl);
  ASSERT_TRUE(copy);
  const auto* badge = copy->GetComponentInChildren<RedPointSystem>(true);
  ASSERT_TRUE(badge);
  // The order is checked as well, because a badge asks its kinds in the order of the list.
  EXPECT_THAT(badge->TypeList, ElementsAre(RedPointEnum::Sign, RedPointEnum::LuckyTurn));
  const auto* link = copy->GetComponentInChildren<ShowByNetConfig>(true);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->type, ExternalLink::CDKey);
  const auto* payOnly = copy->GetComponentInChildren<ShowByPayMode>(true);
  ASSERT_TRUE(payOnly);
  EXPECT_TRUE(payOnly->oppose);

  // The template checker knows them too.
  const test::ToolResult checked = test::RunTool(test::ShellQuote(XQ_TEMPLATES_TOOL) + " check " +
                                                 test::ShellQuote(XQ_CLIENT_TEMPLATE_ASSETS));
  EXPECT_EQ(checked.exitCode, 0) << checked.out;
  // The summary states the number of files, so adding a template to this asset folder means
  // changing the text here.
  EXPECT_THAT(checked.out, ::testing::HasSubstr("1 files checked, 0 problems"));
}

}  // namespace
}  // namespace xq
