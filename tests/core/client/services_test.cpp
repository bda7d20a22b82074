/*
 * Checks when the services made by the installed ad factory are loaded and saved. Each test hands
 * the factory a Counts it owns, the fake service raises it, and the test reads the totals after
 * driving the world or calling Services directly. The factory is installed statically, so both
 * tests set it back to null before they end.
 */
#include "core/client/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "runtime/testing/test_world.h"

namespace xq {
namespace {

struct Counts {
  int loads = 0;
  int saves = 0;
};

class SavingService : public IService {
 public:
  explicit SavingService(Counts& counts) : counts_(counts) {}
  void Load() override { ++counts_.loads; }
  void Save() override { ++counts_.saves; }

 private:
  Counts& counts_;
};

class LoadingService : public IOnlyLoadService {
 public:
  explicit LoadingService(Counts& counts) : counts_(counts) {}
  void Load() override { ++counts_.loads; }

 private:
  Counts& counts_;
};

TEST(Services, SaveOnPauseAndQuitButNotOnResume) {
  Counts counts;
  Services::InstallAdFactory([&counts] { return std::make_unique<SavingService>(counts); });
  // The optional lets the test destroy the world midway: w.reset() plays the quit and saves goes
  // from 1 to 2, while counts, declared earlier, is still alive to be written.
  std::optional<rt::test::World> w;
  w.emplace();
  Services::LoadServices();
  EXPECT_NE(w->Find("Services[auto]"), nullptr);
  EXPECT_EQ(Services::LoadServices()->gameObject(), w->Find("Services[auto]"));  // made once
  EXPECT_EQ(counts.loads, 1);
  ASSERT_EQ(Services::ServiceList().size(), 1u);
  EXPECT_EQ(static_cast<IOnlyLoadService*>(Services::ServiceList()[0]), Services::Ad());

  w->Pause();
  EXPECT_EQ(counts.saves, 1);
  w->Resume();
  EXPECT_EQ(counts.saves, 1);
  w.reset();  // the app quits
  EXPECT_EQ(counts.saves, 2);
  Services::InstallAdFactory(nullptr);
}

TEST(Services, ALoadOnlyServiceOrNoFactoryMeansNothingToSave) {
  Counts counts;
  Services::InstallAdFactory([&counts] { return std::make_unique<LoadingService>(counts); });
  ASSERT_NE(Services::Ad(), nullptr);
  EXPECT_EQ(counts.loads, 1);
  EXPECT_TRUE(Services::ServiceList().empty());
  // The load-only service is not in the list, so this call has nothing to save and just has to
  // return.
  Services::SaveServices();

  Services::InstallAdFactory(nullptr);
  EXPECT_EQ(Services::Ad(), nullptr);
  EXPECT_TRUE(Services::ServiceList().empty());
  Services::SaveServices();
}

}  // namespace
}  // namespace xq
