#pragma once
// The link's signal as bars: once a second while enabled (the first time at once) it shows
// the state object of the link's state and hides the others.

#include <cstdint>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class NetworkStateIcon final : public rt::Script {
  RT_COMPONENT(NetworkStateIcon, rt::Script)

 public:
  static constexpr double kInterval = 1;

  // One object per state, 0 (no link) to 3 (a quick link).
  std::vector<rt::Ref<rt::GameObject>> icons;

  // 0: not open or no ping; 1: above 1000 ms; 2: 501 to 1000 ms; 3: 500 ms or less.
  static int StateOf(bool open, int64_t ping);

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  rt::TimerId timer_;
};

}  // namespace xq
