#pragma once
// The substitute focus target of TV builds, kept with the game object between games. It
// takes over the remote control's focus from a captured piece once pieces carry focus items.

#include "framework/ui/stack/singleton.h"
#include "runtime/core/registry.h"

namespace xq {

class TempPieceItem : public Singleton<TempPieceItem> {
  RT_COMPONENT(TempPieceItem, Singleton<TempPieceItem>)

 public:
  // Back under the game object, as each cleared table wants it.
  void Reset(rt::RectTransform* origin);
};

}  // namespace xq
