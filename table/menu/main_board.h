#pragma once
// The main menu, as far as the start of the game needs one: the player's name and coins, and
// the way into a game. It is the page the start screen leads to after the login.

#include "core/client/client_event.h"
#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class Text;
}

namespace xq {

class MainBoard final : public ZUI::UIBehaviour {
  RT_COMPONENT(MainBoard, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/MainBoard";

  // The main menu's group while it is open.
  static inline ZUI::UIGroupPtr Group;
  // The engine's search depth in the game the play button opens (the middle of the local
  // game's three strengths).
  static constexpr int kEngineDepth = 3;

  rt::Ref<rt::Text> txtName, txtCoin;

  static void Show();
  // The main menu is the screen on top.
  static bool InMainBoard();

  void OnPlayEngineClick();
  void OnPlayTwoClick();

  void OnUIShow(const rt::Args& args) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void OnDestroy() override;

 private:
  void Refresh();
  void StopListening();

  ListenerHandle mineChanged_ = 0, coinChanged_ = 0;
};

}  // namespace xq
