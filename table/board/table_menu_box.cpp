/*
 * Finds the GameBoard above the menu box and calls one of its registered methods by name. Only a
 * method with the Void signature is run; a missing table, an unknown name or another signature is
 * logged as an error.
 */
#include "table/board/table_menu_box.h"

#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "table/board/game_board.h"

namespace xq {

void TableMenuBox::Methods(rt::MethodTable& m) {
  Script::Methods(m);
  m.Add("Run", &TableMenuBox::Run);
}

void TableMenuBox::Run(const std::string& handler) {
  GameBoard* table = gameObject()->GetComponentInParent<GameBoard>(true);
  if (!table) return rt::Log::Error("TableMenuBox: no table above " + gameObject()->name());
  const rt::MethodTable methods = rt::MethodTable::Of(*table);
  const rt::MethodTable::Method* method = methods.Find(handler);
  if (!method || method->signature != rt::MethodSignature::Void)
    return rt::Log::Error("TableMenuBox: the table has no handler " + handler);
  method->call({});
}

}  // namespace xq
