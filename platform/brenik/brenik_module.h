#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/client/base_module.h"

namespace xq {

// The free daily coin bonus of the phone-maker channel build: once per UTC+8 day, the time of
// the last one kept in the enciphered preferences.
class BrenikModule : public BaseModule {
 public:
  static constexpr const char* kTodayGetTimeKey = "TodayBrenikGetTime";
  static constexpr int kMinAmount = 500, kMaxAmount = 1499;

  std::string_view ModuleName() const override;
  void Init(const JsonLiteDB& db, std::function<void()> done) override;

  // The channel build: the configuration's TypeName "brenik" with SupportBrenik.
  static bool IsBrenik();
  // The last bonus was taken on an earlier UTC+8 day (or never).
  bool CanGet() const;
  // Asks the game server for a random amount of coins and stores the time at once, whatever
  // the server answers later (the client names the amount; only the server can check it).
  void GetReward(std::function<void(bool)> onDone = {});

  bool isBrenik = false;
  int64_t todayClickTime = 0;
};

}  // namespace xq
