#pragma once
// On the TV main menu: once the player has played enough games, the buttons that invite him
// to go on playing on a phone show, and the first time the phone dialog opens by itself.

#include <vector>

#include "framework/ui/stack/singleton.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class GameObject;
}  // namespace rt

namespace xq {

class GuideBtnShow final : public Singleton<GuideBtnShow> {
  RT_COMPONENT(GuideBtnShow, Singleton<GuideBtnShow>)

 public:
  static inline bool showGuide = false;

  // The guide buttons, hidden until Show.
  std::vector<rt::Ref<rt::GameObject>> childObj;
  // The dialog already opened by itself on this instance.
  bool defaultClick = false;

  // Asks the server for the player's game counts; a failed request changes nothing.
  void Check();
  void Show();

  void Fields(rt::FieldVisitor& f) override;
};

}  // namespace xq
