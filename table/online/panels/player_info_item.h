#pragma once
// A seat of the table screen: who sits there and whether he is ready, his clock while the game
// runs (total and step time, the final countdown, the turn ring), the countdown that urges him
// to get ready, the preset chat bubble with its voice, and the offline marks.

#include <memory>

#include "core/client/client_event.h"
#include "core/player/player_info.h"
#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/routine.h"
#include "runtime/core/script.h"
#include "social/friends/player_icon_item.h"

namespace rt {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace rt

namespace xq {

class CChessPlayer;
class CChessTimer;
class DeskPlayerInfo;
class TurnTimer;

class PlayerInfoItem : public PlayerIconItem {
  RT_COMPONENT(PlayerInfoItem, PlayerIconItem)

 public:
  static constexpr const char* kEmptySeatKey = "PLAYER_INFO_ITEM_SET_DESK_PLAYER";
  static constexpr double kChatShowSeconds = 3.0;
  static constexpr float kChatFadeSeconds = 0.3f;

  rt::Ref<rt::GameObject> timerNode;  // optional
  rt::Ref<rt::Text> totalTimeRemain;  // optional
  rt::Ref<rt::Text> stepTimeRemain;
  rt::Ref<rt::Text> finalCDText;  // optional
  rt::Ref<TurnTimer> turnTimer;
  rt::Ref<rt::GameObject> readyNode, readyTimerNode;
  rt::Ref<rt::Text> readyTimerText;
  rt::Ref<rt::GameObject> offlineNode, disconnect;
  rt::Ref<rt::CanvasGroup> chatMsgNode;  // optional

  bool ForMe = false;  // the local player's side, else his opponent's
  bool Robot = false;
  CChessPlayer* Player = nullptr;

  // An empty seat (none) shows a placeholder player with id -1.
  void SetDeskPlayer(const DeskPlayerInfo* deskPlayer);
  // None hides the whole seat.
  void SetPlayer(std::shared_ptr<xq::PlayerInfo> player);
  // As SetPlayer, leaving the countdown and the marks as they are.
  void SetStallPlayer(std::shared_ptr<xq::PlayerInfo> player);

  bool Ready() const;
  void SetReady(bool ready);
  // Starting restarts the countdown; stopping leaves its last number shown.
  void SetReadyTimer(bool start);
  void StopReadyTimer();

  void OnStart(const ClientEvent& evt, const EventArgs& args);
  // Ids outside the preset list come from the server unchecked: logged and ignored.
  void ShowChatById(int id);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void HidePassingMarks();
  void ShowClock(const CChessTimer& timer);
  void HideClock();
  rt::Routine ReadyCountDown();
  rt::Routine ChatBubble();

  ListenerHandle start_ = 0;
  rt::RoutineId readyTimer_{}, chat_{};
};

}  // namespace xq
