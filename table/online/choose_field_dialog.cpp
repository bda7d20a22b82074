/*
 * Turns the client's tuning lists into a choice of coin fields and sends the player to a desk.
 * CoinFields::Packaged copies the lists afresh on each use, and its helpers tell how many fields
 * there are, whom they admit and which one suits a balance. Quick start picks a field and then
 * runs the same OnFieldClick as a button, so cost and range are checked in one place. The choice
 * is kept in the shared CurrentField::Index.
 */
#include "table/online/choose_field_dialog.h"

#include <algorithm>
#include <string>

#include "core/client/client.h"
#include "core/client/system_module.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "platform/analytics/analytics_module.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "runtime/ui/text.h"
#include "table/online/coin_not_enough_dialog.h"
#include "table/online/online_select_board.h"
#include "table/online/panels/current_field.h"

namespace xq {

namespace {

int Coins() {
  Client* client = Client::Ins();
  const ItemInfoPtr coins =
      client && client->Bag ? client->Bag->AcquireItemInfo(ItemType::Coin) : nullptr;
  return coins ? coins->Amount : 0;
}

// A tuning table without fields sends no one to a desk.
bool Refuse() {
  rt::Log::Error("ChooseFieldDialog: the tuning table has no coin fields");
  CommonTip::Show(LocalizedUtil::t("UI_CHOOSEFIELDDIALOG_NOFIELD"));
  return false;
}

}  // namespace

CoinFields CoinFields::Packaged() {
  const Client* client = Client::Ins();
  if (!client || !client->System) return {};
  const SystemModule& s = *client->System;
  return {s.ModeEnterCost, s.ModeEnterReward, s.ModeEnterCostMin, s.ModeEnterCostMax};
}

int CoinFields::Count() const {
  // Lists of 4, 4, 3 and 4 entries give 3 fields, which keeps an index below Count valid in all of
  // them.
  return static_cast<int>(std::min({cost.size(), reward.size(), min.size(), max.size()}));
}

std::string CoinFields::LimitText(int index) const {
  const auto i = static_cast<std::size_t>(index);
  const std::string low = std::to_string(min[i]);
  if (max[i] < 0) return low + LocalizedUtil::t("UI_CHOOSEFIELDDIALOG_GETCOINLIMITSTR");
  return low + "~" + std::to_string(max[i]);
}

bool CoinFields::Admits(int index, int coins) const {
  const auto i = static_cast<std::size_t>(index);
  // Both ends are included: with 1000 to 5000, a player with 5000 coins enters and one with 5001
  // does not. A max of zero or less means no upper bound.
  return (max[i] >= coins || max[i] <= 0) && coins >= min[i];
}

int CoinFields::QuickPick(int coins) const {
  // With minimums 0, 1000 and 5000, 3000 coins fail field 2 and stop at field 1. An empty table
  // also yields 0, which is no valid index there, so callers check Count first.
  int field = Count() - 1;
  while (field > 0 && coins < min[static_cast<std::size_t>(field)]) --field;
  return std::max(field, 0);
}

void ChooseFieldDialog::Show(OnlineGameMode mode) {
  if (ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate))
    stack->Overlay({"UI/AlphaBGBlock", kTemplate}, rt::MakeArgs(static_cast<int>(mode)));
}

void ChooseFieldDialog::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("fieldButtons", fieldButtons);
  f("costText", costText);
  f("coinLimitText", coinLimitText);
}

void ChooseFieldDialog::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnFieldClick", &ChooseFieldDialog::OnFieldClick);
  m.Add("OnQuickStartClick", &ChooseFieldDialog::OnQuickStartClick);
}

void ChooseFieldDialog::OnUIShowArgs(int mode) {
  _mode = static_cast<OnlineGameMode>(mode);
  // Before a client has read its tuning tables (a preview of the screen alone) the template's
  // fields stay as they are drawn.
  const Client* client = Client::Ins();
  if (!client || !client->System) return;
  const CoinFields fields = CoinFields::Packaged();
  for (std::size_t i = 0; i < costText.size(); ++i) {
    const bool shown = static_cast<int>(i) < fields.Count();
    // The three template lists may differ in length, so each is checked on its own. With 3 fields
    // and 4 labels, the fourth button hides and its texts are left alone.
    if (i < fieldButtons.size() && fieldButtons[i]) fieldButtons[i]->SetActive(shown);
    if (!shown) continue;
    if (rt::Text* cost = costText[i].get()) cost->set_text(std::to_string(fields.cost[i]));
    if (i < coinLimitText.size() && coinLimitText[i])
      coinLimitText[i]->set_text(fields.LimitText(static_cast<int>(i)));
  }
}

std::string ChooseFieldDialog::GetCoinLimitStr(int index) const {
  const CoinFields fields = CoinFields::Packaged();
  return index >= 0 && index < fields.Count() ? fields.LimitText(index) : std::string();
}

bool ChooseFieldDialog::CheckCanEnter() const {
  const CoinFields fields = CoinFields::Packaged();
  // Judges the stored index, so OnFieldClick has to set it before asking.
  const int field = CurrentField::Index;
  return field >= 0 && field < fields.Count() && fields.Admits(field, Coins());
}

void ChooseFieldDialog::OnQuickStartClick() {
  const CoinFields fields = CoinFields::Packaged();
  if (fields.Count() == 0) {
    Refuse();
    return;
  }
  OnFieldClick(fields.QuickPick(Coins()));
}

void ChooseFieldDialog::OnFieldClick(int field) {
  const CoinFields fields = CoinFields::Packaged();
  if (fields.Count() == 0) {
    Refuse();
    return;
  }
  // Needs at least one field, since clamp is undefined when the upper bound lies below the lower.
  field = std::clamp(field, 0, fields.Count() - 1);
  CurrentField::Index = field;
  const auto i = static_cast<std::size_t>(field);
  // Cost comes before range: a player who cannot pay gets the offers, while one who can pay but
  // falls outside the range gets just a tip.
  if (Coins() < fields.cost[i]) {
    CoinNotEnoughDialog::Show(_mode);
    return;
  }
  if (!CheckCanEnter()) {
    CommonTip::Show(LocalizedUtil::t("UI_CHOOSEFIELDDIALOG_CHECKCANENTER"));
    return;
  }
  // Copied first because Back closes this dialog; the code after it uses no member.
  const OnlineGameMode mode = _mode;
  if (ZUI::ModMenu* stack = ZUI::ModMenu::Ins) stack->Back(true);
  OnlineSelectBoard::JoinInDesk(mode, fields.reward[i], field);
  if (const Client* client = Client::Ins(); client && client->Analytcs) {
    client->Analytcs->Event("对弈_积分场",
                            StatParams{{"mode", OnlineGameModeName(mode)}, {"field", field}});
  }
}

}  // namespace xq
