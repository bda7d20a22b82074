#pragma once
// The substitute focus target of TV builds, kept with the game object between games. A captured
// piece leaves its square at once, so the remote control's focus would be lost with it: the
// substitute takes the piece's place and holds the focus until the player moves it on.

#include "framework/focus/focus_item.h"
#include "framework/ui/stack/singleton.h"
#include "runtime/core/event.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/routine.h"

namespace xq {

class CChessPiece;

class TempPieceItem : public Singleton<TempPieceItem> {
  RT_COMPONENT(TempPieceItem, Singleton<TempPieceItem>)

 public:
  static constexpr double kLingerSeconds = 0.2;

  rt::Ref<ZPlugin::Focus::FocusItem> tempItem;

  // Before the captured piece leaves its square; nothing when that piece has no focus item.
  void SetInsLocalPosToPiece(CChessPiece& enemyPiece);
  // Back under the game object, out of the focus, as each cleared table wants it.
  void Reset(rt::RectTransform* origin);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  rt::Routine DisableLater();

  rt::Event<>::ListenerId lostFocus_ = 0;
  rt::RoutineId disabling_{};
};

}  // namespace xq
