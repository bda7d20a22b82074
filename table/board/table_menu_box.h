#pragma once
// The table's drop-down menu, "UI/GameBoard/MenuBox": its rows name the table's button
// handlers, which this runs on the table it belongs to. The box is its own template, whose
// events cannot reach the table's component, so the rows go through here.

#include <string>

#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class TableMenuBox final : public rt::Script {
  RT_COMPONENT(TableMenuBox, rt::Script)

 public:
  // Runs the table's handler of that name; an unknown name is logged and does nothing.
  void Run(const std::string& handler);

  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq
