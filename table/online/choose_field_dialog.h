#pragma once
// The coin-field choice for a casual mode: each field's entry cost and admitted range, a
// field picked by the player's coins (quick start), and the coin-short offers when he cannot
// pay.

#include <string>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "table/game/game_types.h"

namespace rt {
class GameObject;
class Text;
}  // namespace rt

namespace xq {

// The fields of the tuning table, cut to the length all four lists share.
struct CoinFields {
  std::vector<int> cost, reward, min, max;

  static CoinFields Packaged();
  int Count() const;
  // The admitted range as text: "10000~50000", or the minimum and the no-limit text below 0.
  std::string LimitText(int index) const;
  bool Admits(int index, int coins) const;
  // The highest field whose minimum the coins reach (0 at the lowest).
  int QuickPick(int coins) const;
};

class ChooseFieldDialog final : public ZUI::UIBehaviour {
  RT_COMPONENT(ChooseFieldDialog, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/ChooseFieldDialog";

  // One per field button, in field order; buttons beyond the tuning table's fields hide.
  std::vector<rt::Ref<rt::GameObject>> fieldButtons;
  std::vector<rt::Ref<rt::Text>> costText, coinLimitText;

  static void Show(OnlineGameMode mode);
  std::string GetCoinLimitStr(int index) const;
  bool CheckCanEnter() const;

  void OnFieldClick(int field);
  void OnQuickStartClick();

  // The mode travels as its number, as the stack's open arguments carry it.
  void OnUIShowArgs(int mode);
  rt::ArgsReceiver* ShowArgsReceiver() override {
    return ShowArgs(&ChooseFieldDialog::OnUIShowArgs);
  }
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 private:
  OnlineGameMode _mode = OnlineGameMode::Normal5;
};

}  // namespace xq
