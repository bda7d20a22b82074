#pragma once
// The endgame chapter list: each chapter's picture, name and state; an open chapter opens its
// levels, a locked one offers to unlock it for coins.

#include <any>
#include <memory>
#include <vector>

#include "framework/ui/stack/ui_behaviour.h"
#include "framework/ui/stack/ui_group.h"
#include "framework/ui/widgets/simple_scroller.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "watch/endgame/end_game_chapter.h"

namespace rt {
class GameObject;
class Image;
class Text;
}  // namespace rt

namespace xq {

class EndGameChapterBoard final : public ZUI::UIBehaviour {
  RT_COMPONENT(EndGameChapterBoard, ZUI::UIBehaviour)

 public:
  static constexpr const char* kTemplate = "UI/EndGameChapterBoard";
  // The group the board opened in, until it closes: the table and the result dialogs come
  // back to it.
  static inline ZUI::UIGroupPtr Group;

  rt::Ref<SimpleScroller> chapterList;
  rt::Ref<rt::GameObject> sprVip;

  // Loads the chapter list and covers the main stack with the board; a list that fails to
  // load opens nothing (logged).
  static void Show();
  // Back to the open board, or the board anew when none is open.
  static void BackToBoard();

  void OnUIShow(const rt::Args& args) override;
  void OnUIResume(bool fromCover) override;
  void OnUIClose() override;
  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Update() override;

 private:
  void SetList(std::vector<EndGameChapterInfo> chapters);
};

class EndGameChapterItem final : public SimpleCellView {
  RT_COMPONENT(EndGameChapterItem, SimpleCellView)

 public:
  rt::Ref<rt::Image> bg;
  rt::Ref<rt::Text> chapterNameLabel;
  rt::Ref<rt::GameObject> lockObj, passedObj, goingObj, title;
  std::optional<EndGameChapterInfo> info;

  void UpdateCell(const SimpleViewHolder& holder, const std::any& data) override;
  void Refresh();
  void OnClick();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;
};

}  // namespace xq
