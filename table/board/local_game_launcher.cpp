/*
 * Opens the table for a local game by handing GameBoard a freshly built GameInfo. Both openers are
 * registered by name, and the optional `aiDepth` field is read only for the engine game.
 */
#include "table/board/local_game_launcher.h"

#include "runtime/core/methods.h"
#include "table/board/game_board.h"

namespace xq {

void LocalGameLauncher::Fields(rt::FieldVisitor& f) {
  Script::Fields(f);
  f("aiDepth", aiDepth, rt::Optional);
}

void LocalGameLauncher::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("OpenLocalAi", &LocalGameLauncher::OpenLocalAi);
  m.Add("OpenLocalPvp", &LocalGameLauncher::OpenLocalPvp);
}

void LocalGameLauncher::OpenLocalAi() {
  GameBoard::Show(GameInfo::LocalAi(aiDepth, {}));
}

void LocalGameLauncher::OpenLocalPvp() {
  GameBoard::Show(GameInfo::LocalPvp());
}

}  // namespace xq
