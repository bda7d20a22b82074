#pragma once
// A result node of the game-over dialogs (win, lose, draw, a side's win): it writes the
// one-line reason of the finished game each time it is shown.

#include <string>

#include "runtime/core/fields.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "table/game/game_types.h"

namespace rt {
class Text;
}

namespace xq {

class GameOverItem final : public rt::Script {
  RT_COMPONENT(GameOverItem, rt::Script)

 public:
  rt::Ref<rt::Text> descLabel;

  // "Red" for side 0, "Black" for side 1, in the current language.
  static std::string GetSideName(int side);
  // Empty for a game without a result.
  static std::string ReasonLine(GameResult result, int winSide, int mySide);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
};

}  // namespace xq
