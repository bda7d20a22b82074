#pragma once
// Shows or hides nodes of the table screen by the current game's mode.

#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"
#include "table/game/game_types.h"

namespace xq {

class ShowByMode final : public rt::Script {
  RT_COMPONENT(ShowByMode, rt::Script)

 public:
  std::vector<GameMode> Modes{GameMode::LocalAi};
  bool Show = true;
  // Empty: the component's own node.
  std::vector<rt::Ref<rt::GameObject>> Targets;

  // Applies the rule as if the game were replaying a record.
  void ShowViewRecord();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Awake() override;

 private:
  void Apply(GameMode mode);
};

}  // namespace xq
