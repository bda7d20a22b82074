#include "social/rank/season_module.h"

namespace xq {

std::string_view SeasonModule::ModuleName() const {
  return "SeasonModule";
}

}  // namespace xq
