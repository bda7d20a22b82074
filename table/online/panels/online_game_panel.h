#pragma once
// The ready panel of a desk table: the waiting-for-an-opponent mark, the ready button and the
// change-desk button within the field chosen last, with an interstitial advert paced over the
// day's desk changes.

#include <memory>
#include <optional>

#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "table/game/day_counter.h"

namespace rt {
class GameObject;
}

namespace xq {

class OnlineGamePanel final : public rt::Script {
  RT_COMPONENT(OnlineGamePanel, rt::Script)

 public:
  static constexpr const char* kCountKey = "ShowAdTimes";
  static constexpr const char* kStampKey = "timeStamp";
  static constexpr const char* kAdvertPlacement = "OnlineGameOver";
  static constexpr float kChangeFade = 0.5f;

  rt::Ref<rt::GameObject> oppMatchingNode, changeDeskNode, changeReadyNode;

  // The buttons stay hidden on a set-up that gets ready by itself.
  void SetMatching(bool matching);
  void OnChangeReadyClick();
  void OnChangeDeskClick();
  // On a set-up that gets ready by itself: ready at once, no countdowns.
  void AutoReady();

  // Desk changes counted today.
  int ShowAdTimes();
  void SetShowAdTimes(int value);

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Awake() override;

 private:
  DayCounter& Counter();
  // After a desk change, behind the black: the 2nd, 5th, 8th... change of a day shows the
  // advert.
  void CountDeskChange();

  std::optional<DayCounter> counter_;
};

}  // namespace xq
