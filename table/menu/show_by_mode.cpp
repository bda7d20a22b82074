/*
 * Decides node visibility by testing a game mode against a list from the template. Awake applies
 * the current game's mode once, and ShowViewRecord can later apply the replay mode over that
 * result.
 */
#include "table/menu/show_by_mode.h"

#include <algorithm>
#include <string>

#include "runtime/core/fields.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "table/game/current_game.h"

namespace xq {

namespace {

// The modes a template names, in their numeric order (the snapshot mode is never a table's).
class ModeList final : public rt::ListSlot {
 public:
  // Holds a reference, so what the visitor reads lands directly in the component's Modes.
  explicit ModeList(std::vector<GameMode>& modes) : modes_(modes) {}
  std::size_t size() const override { return modes_.size(); }
  void resize(std::size_t size) override { modes_.resize(size, GameMode::LocalAi); }
  void Element(std::size_t index, rt::FieldVisitor& f) override {
    f(rt::ElementName(index), modes_[index],
      {"LocalAi", "LocalPvp", "LocalEndGame", "OnlinePvp", "ViewRecord", "DailyEndGame",
       "StallGame"});
  }

 private:
  std::vector<GameMode>& modes_;
};

}  // namespace

void ShowByMode::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  ModeList modes(Modes);
  f.VisitList("Modes", modes, rt::Optional);
  f("Show", Show, rt::Optional);
  f("Targets", Targets, rt::Optional);
}

void ShowByMode::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("ShowViewRecord", &ShowByMode::ShowViewRecord);
}

void ShowByMode::Awake() {
  // Without a current game the nodes keep the state they were drawn with.
  if (!CurrentGame::Info) {
    rt::Log::Error("ShowByMode: Can not get current game mode!");
    return;
  }
  Apply(CurrentGame::Info->Mode);
}

void ShowByMode::ShowViewRecord() {
  Apply(GameMode::ViewRecord);
}

void ShowByMode::Apply(GameMode mode) {
  const bool listed = std::find(Modes.begin(), Modes.end(), mode) != Modes.end();
  // With Show false the list hides instead: for Modes {LocalAi}, a LocalAi game hides the targets
  // and an OnlinePvp game shows them.
  const bool shown = Show ? listed : !listed;
  if (Targets.empty()) {
    gameObject()->SetActive(shown);
    return;
  }
  for (const auto& target : Targets) {
    if (target) target->SetActive(shown);
  }
}

}  // namespace xq
