#pragma once
// The main menu, as far as the start of the game needs one: the player's name and coins, and
// the way into a game. It is the page the start screen leads to after the login.

#include <functional>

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
  // What the play buttons open (a game against the engine, or two players at one screen);
  // the table installs it.
  static inline std::function<void(bool againstEngine)> OpenLocalGame;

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
