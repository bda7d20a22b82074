#pragma once
// Offered when the player holds fewer coins than a field's entry: the shop's coin page, a
// rewarded video for coins, or a desk of the primary field.

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "table/game/game_types.h"

namespace rt {
class GameObject;
class Text;
}  // namespace rt

namespace xq {

class CoinNotEnoughDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(CoinNotEnoughDialog, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/CoinNotEnoughDialog";

  rt::Ref<rt::Text> coinLabel;
  rt::Ref<rt::GameObject> goAd;

  static void Show(OnlineGameMode mode);

  void OnToShopClick();
  void OnWatchADClick();
  void OnPrimaryFieldClick();

  // The mode travels as its number, as the stack's open arguments carry it.
  void OnUIShowArgs(int mode);
  rt::ArgsReceiver* ShowArgsReceiver() override {
    return ShowArgs(&CoinNotEnoughDialog::OnUIShowArgs);
  }
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 private:
  OnlineGameMode _mode = OnlineGameMode::Normal5;
};

}  // namespace xq
