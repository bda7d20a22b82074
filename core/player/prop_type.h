#pragma once

#include <string_view>

namespace xq {

// The older app version's local counters of cards; only the names are used, as the
// preference keys under which that version kept them.
enum class PropType { UndoMove = 101, Hint = 102, EditName = 103, ResetRecord = 104 };

constexpr std::string_view PropTypeName(PropType type) {
  switch (type) {
    case PropType::UndoMove:
      return "UndoMove";
    case PropType::Hint:
      return "Hint";
    case PropType::EditName:
      return "EditName";
    case PropType::ResetRecord:
      return "ResetRecord";
  }
  return "";
}

}  // namespace xq
