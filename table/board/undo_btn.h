#pragma once
// The table's take-back button: enabled by mode and by the moves made, its badge counting
// the undo cards held; a press asks the opponent on a desk, takes back at once between two
// people at the device, and uses a card against the engine.

#include <vector>

#include "core/client/client_event.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Button;
}

namespace xq {

class CChessPlayer;
class RedPoint;

class UndoBtn final : public rt::Script {
  RT_COMPONENT(UndoBtn, rt::Script)

 public:
  bool forMe = true;  // the local player's move is undone; false: the opponent's
  rt::Ref<RedPoint> redPoint;

  void onClick();
  // The player whose move a press takes back.
  CChessPlayer* targetPlayer() const;

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void onEnter();
  void refresh();
  void onGameEnd();
  void SetEnabled(bool on);
  void ShowBadge(int count);
  void UndoTarget();
  void UseCardThenUndo();
  // Without a card: the shop's undo card at its price, bought, then used.
  void OfferCard();

  std::vector<ListenerHandle> listeners_;
};

}  // namespace xq
