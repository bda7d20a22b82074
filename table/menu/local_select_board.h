#pragma once
// The games that need no server: three engine opponents of rising strength and two people at
// one device. Who moves first against the engine is the stored "AiFirst" setting.

#include <array>
#include <string>
#include <vector>

#include "core/player/player_info.h"
#include "framework/ui/stack/ui_behaviour.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
class Text;
}  // namespace rt

namespace xq {

class LocalSelectBoard final : public ZUI::UIBehaviour {
  RT_COMPONENT(LocalSelectBoard, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/LocalSelectBoard";

  class AIPlayerInfo : public PlayerInfo {
   public:
    int AiDepth = 0;
  };

  // Built when the screen is created, with the names of the language active then.
  std::array<AIPlayerInfo, 3> aiPlayers;
  // Per opponent, in index order; the template may leave either out.
  std::vector<rt::Ref<rt::Text>> nameLabels, titleLabels;
  // The panel and title of the board as a screen of its own; inside the lobby's tab, whose
  // panel it already has, it stays hidden.
  rt::Ref<rt::GameObject> boardFrame;

  // The opponents' table, for callers that need an opponent without the screen.
  static AIPlayerInfo Opponent(int index);

  static void Show();
  // `index` is the opponent's position as decimal text; anything else opens nothing.
  void EnterLocal(const std::string& index);
  void EnterBattle();

  void OnUIShow(const rt::Args& args) override;
  void OnUIResume(bool fromCover) override;
  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Awake() override;
};

}  // namespace xq
