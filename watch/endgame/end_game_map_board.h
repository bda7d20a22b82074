#pragma once
// The levels of one endgame chapter: solved levels and the one to solve next can be played,
// the rest wait; the list starts at the level to solve next.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/widgets/simple_scroller.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"

namespace rt {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace rt

namespace xq {

class EndGameChapter;
class EndGameLevel;

class EndGameMapBoard final : public ZUI::UIBehaviour {
  RT_COMPONENT(EndGameMapBoard, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/EndGameMapBoard";

  rt::Ref<SimpleScroller> levelList;
  rt::Ref<rt::Text> Title;
  std::shared_ptr<EndGameChapter> chapter;

  // Opens a level on the table; the table lies above this library, so the composition root
  // installs it. Not installed: nothing opens.
  static inline std::function<void(std::shared_ptr<EndGameLevel> level)> OpenLevel;

  // Covers the main stack with the chapter's levels under the title.
  static void Show(std::shared_ptr<EndGameChapter> chapter, const std::string& title);

  // (chapter, title): the chapter object or its number (its file is loaded then).
  void OnUIShow(const rt::Args& args) override;
  void OnUIResume(bool fromCover) override;
  void Fields(rt::FieldVisitor& f) override;

 private:
  void ShowLevels();
};

class EndGameMapPoint final : public SimpleCellView {
  RT_COMPONENT(EndGameMapPoint, SimpleCellView)

 public:
  rt::Ref<rt::Text> descLabel;
  rt::Ref<rt::Image> flagSp;
  rt::Ref<rt::Button> button;
  std::shared_ptr<rt::Sprite> flag1, flag2;
  std::shared_ptr<EndGameLevel> level;

  void UpdateCell(const SimpleViewHolder& holder, const std::any& data) override;
  // Ahead of `current`: waiting and not playable; else playable, flagged solved or current.
  void Refresh(int current);
  void Click();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq
