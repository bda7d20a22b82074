/*
 * Keeps a name label and two balance labels in step with the player's data while the bar is shown.
 * OnUIShow subscribes to both item amounts and to the player info event, then SetData writes the
 * balances without animation; later changes go through ShowAmount, which pops the label. The
 * subscriptions end on close and on destroy, because their callbacks capture this.
 */
#include "table/menu/top_panel.h"

#include <string>

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_data.h"
#include "core/player/item_info.h"
#include "core/player/item_type.h"
#include "core/player/player_hooks.h"
#include "core/player/player_module.h"
#include "runtime/anim/sequence.h"
#include "runtime/anim/tween.h"
#include "runtime/anim/tweens.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/ui/text.h"
#include "table/menu/main_board.h"

namespace xq {

namespace {

ItemInfoPtr Balance(ItemType type) {
  Client* client = Client::Ins();
  return client && client->Bag ? client->Bag->AcquireItemInfo(type) : nullptr;
}

int AmountOf(ItemType type) {
  const ItemInfoPtr item = Balance(type);
  return item ? item->Amount : 0;
}

// A missing item gives an empty subscription, so the label gets no live updates until a later show
// subscribes again.
Multicast<>::Subscription OnChange(ItemType type, std::function<void()> listener) {
  const ItemInfoPtr item = Balance(type);
  if (!item || !item->Data) return {};
  return item->Data->OnAmountChange.Subscribe(std::move(listener));
}

}  // namespace

void TopPanel::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("playerName", playerName, rt::Optional);
  f("coinCountText", coinCountText);
  f("coinNode", coinNode, rt::Optional);
  f("redPoint", redPoint, rt::Optional);
  f("bambooCountText", bambooCountText, rt::Optional);
}

void TopPanel::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnAddCoinClick", &TopPanel::OnAddCoinClick);
  m.Add("OnBambooClick", &TopPanel::OnBambooClick);
}

void TopPanel::OnUIShow(const rt::Args&) {
  Refresh();
  // A repeated show without a close would overwrite mineChanged_ and lose the handle needed to
  // remove the first listener.
  Unsubscribe();
  coinChanged_ = OnChange(ItemType::Coin, [this] { OnCoinChanged(); });
  bambooChanged_ = OnChange(ItemType::Bamboo, [this] { OnBambooChanged(); });
  mineChanged_ = PlayerModule::EventMineInfoChanged.Register([this](auto&, auto&) { Refresh(); });
  SetData();
}

void TopPanel::OnUIClose() {
  Unsubscribe();
}

void TopPanel::OnUIResume(bool) {
  SetFeedBackPoint(MainBoard::showFeedbackPoint);
}

void TopPanel::OnDisable() {
  // A bar disabled in the middle of a pop would otherwise come back with an enlarged label.
  StopTween(coinCountText.get());
  StopTween(bambooCountText.get());
}

void TopPanel::OnDestroy() {
  Unsubscribe();
  UIBehaviour::OnDestroy();
}

void TopPanel::Unsubscribe() {
  coinChanged_ = {};
  bambooChanged_ = {};
  PlayerModule::EventMineInfoChanged.Remove(mineChanged_);
  mineChanged_ = 0;
}

void TopPanel::Refresh() {
  Client* client = Client::Ins();
  if (rt::Text* name = playerName.get(); name && client && client->Player)
    name->set_text(client->Player->Me.Name);
}

void TopPanel::SetData() {
  if (rt::Text* bamboo = bambooCountText.get()) {
    bamboo->set_text(std::to_string(AmountOf(ItemType::Bamboo)));
    StopTween(bamboo);
  }
  if (rt::Text* coin = coinCountText.get()) {
    coin->set_text(std::to_string(AmountOf(ItemType::Coin)));
    StopTween(coin);
  }
  SetFeedBackPoint(MainBoard::showFeedbackPoint);
}

void TopPanel::SetFeedBackPoint(bool active) {
  if (redPoint) redPoint->SetActive(active);
}

void TopPanel::OnCoinChanged() {
  ShowAmount(coinCountText.get(), AmountOf(ItemType::Coin));
}

void TopPanel::OnBambooChanged() {
  ShowAmount(bambooCountText.get(), AmountOf(ItemType::Bamboo));
}

void TopPanel::ShowAmount(rt::Text* text, int amount) {
  if (!text) return;
  const std::string shown = std::to_string(amount);
  // Compared before set_text, since afterwards the two are equal. Going from 120 to 150 pops; a
  // change event that leaves 150 at 150 does not, and a hidden bar just gets the new text.
  const bool pop = gameObject()->activeInHierarchy() && text->text() != shown;
  text->set_text(shown);
  if (pop) PlayTween(*text);
}

void TopPanel::PlayTween(rt::Text& text) {
  // Stopping first makes a quick second change restart from scale 1 instead of running two
  // sequences at once. The pop then grows to 1.3, holds and shrinks back in three steps of 0.1.
  StopTween(&text);
  rt::RectTransform* t = text.transform();
  auto seq = rt::tw::NewSequence();
  seq->Append(rt::tw::Scale(t, {kPopScale, kPopScale, 1}, kPopStep))
      .AppendInterval(kPopStep)
      .Append(rt::tw::Scale(t, {1, 1, 1}, kPopStep))
      .SetTarget(&text);
}

void TopPanel::StopTween(rt::Text* text) {
  if (!text) return;
  // Finds the sequence through the target PlayTween sets; a kill can leave the scale part way, so
  // it is reset by hand.
  rt::tw::Kill(text);
  text->transform()->set_localScale({1, 1, 1});
}

void TopPanel::OnAddCoinClick() {
  PlayerHooks::ShowMall(2, 0);
}

void TopPanel::OnBambooClick() {
  PlayerHooks::ShowMall(2, 1);
}

}  // namespace xq
