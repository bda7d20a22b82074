/*
 * Gives the module its fixed name and nothing more.
 */
#include "social/rank/rank_model.h"

namespace xq {

std::string_view RankModel::ModuleName() const {
  return "RankModel";
}

}  // namespace xq
