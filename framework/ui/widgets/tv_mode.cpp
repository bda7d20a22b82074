/*
 * Holds one replaceable callback for the whole process and asks it again at each IsOn, so no
 * answer is cached.
 */
#include "framework/ui/widgets/tv_mode.h"

#include <utility>

namespace xq::TvMode {
namespace {

std::function<bool()>& Source() {
  static std::function<bool()> source;
  return source;
}

}  // namespace

bool IsOn() {
  const std::function<bool()>& source = Source();
  return source && source();
}

void SetSource(std::function<bool()> source) {
  Source() = std::move(source);
}

}  // namespace xq::TvMode
