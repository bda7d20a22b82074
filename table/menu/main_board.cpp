#include "table/menu/main_board.h"

#include <string>

#include "core/client/client.h"
#include "core/menu/mod_menu.h"
#include "core/player/player_module.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/methods.h"
#include "runtime/ui/text.h"
#include "table/board/game_board.h"

namespace xq {

void MainBoard::Show() {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (!stack) return;
  Group = stack->Cover({kTemplate}, false);
}

bool MainBoard::InMainBoard() {
  ZUI::ModMenu* stack = ZUI::ModMenu::Ins;
  return Group && stack && stack->TopGroup() == Group;
}

void MainBoard::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("txtName", txtName, rt::Optional);
  f("txtCoin", txtCoin, rt::Optional);
}

void MainBoard::Methods(rt::MethodTable& m) {
  UIBehaviour::Methods(m);
  m.Add("OnPlayEngineClick", &MainBoard::OnPlayEngineClick);
  m.Add("OnPlayTwoClick", &MainBoard::OnPlayTwoClick);
}

void MainBoard::OnUIShow(const rt::Args&) {
  auto refresh = [this](auto&, auto&) { Refresh(); };
  mineChanged_ = PlayerModule::EventMineInfoChanged.Register(refresh);
  coinChanged_ = PlayerModule::EventCoinChanged.Register(refresh);
  Refresh();
}

void MainBoard::OnUIResume(bool) {
  Refresh();
  // A patch that arrived while the player was elsewhere restarts the client here.
  if (auto* root = dynamic_cast<ModMenu*>(ZUI::ModMenu::Ins)) root->RestartIfUpdate();
}

void MainBoard::OnUIClose() {
  StopListening();
  Group.reset();
}

void MainBoard::OnDestroy() {
  StopListening();
  UIBehaviour::OnDestroy();
}

void MainBoard::StopListening() {
  PlayerModule::EventMineInfoChanged.Remove(mineChanged_);
  PlayerModule::EventCoinChanged.Remove(coinChanged_);
  mineChanged_ = coinChanged_ = 0;
}

void MainBoard::Refresh() {
  Client* client = Client::Ins();
  if (!client) return;
  if (rt::Text* name = txtName.get()) name->set_text(client->Player->Me.Name);
}

void MainBoard::OnPlayEngineClick() {
  GameBoard::Show(GameInfo::LocalAi(kEngineDepth, {}));
}

void MainBoard::OnPlayTwoClick() {
  GameBoard::Show(GameInfo::LocalPvp());
}

}  // namespace xq
