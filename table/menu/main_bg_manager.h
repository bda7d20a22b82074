#pragma once
// Dims the menu's background while a dialog or board lies over the menu.

#include <vector>

#include "framework/ui/stack/singleton.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class Image;
}

namespace xq {

class MainBGManager final : public Singleton<MainBGManager> {
  RT_COMPONENT(MainBGManager, Singleton<MainBGManager>)

 public:
  static constexpr float kCoveredAlpha = 0.58f;

  std::vector<rt::Ref<rt::Image>> alphaImages;
  std::vector<rt::Ref<rt::GameObject>> hide;

  void OnMainBoardCover();
  void OnMainBoardResume();

  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
