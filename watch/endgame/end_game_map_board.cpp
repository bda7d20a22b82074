/*
 * Lists the levels of one chapter and starts the one the player picks. OnUIShow takes the chapter
 * from the page's arguments and keeps it; ShowLevels fills the list from it and runs again on
 * resume, so progress made on a covering page shows up. Each cell compares its level's number with
 * the chapter's current one to choose flag and button state, and a click goes out through the
 * installed OpenLevel function.
 */
#include "watch/endgame/end_game_map_board.h"

#include <algorithm>
#include <utility>

#include "core/client/client.h"
#include "framework/ui/stack/mod_menu.h"
#include "platform/ads/ads_module.h"
#include "platform/analytics/stat_event.h"
#include "runtime/assets/sprite.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/methods.h"
#include "runtime/ui/button.h"
#include "runtime/ui/image.h"
#include "runtime/ui/text.h"
#include "watch/endgame/end_game_chapter.h"
#include "watch/endgame/end_game_level.h"

namespace xq {

namespace {

void HideBanner() {
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->HideBanner();
}

}  // namespace

void EndGameMapBoard::Show(std::shared_ptr<EndGameChapter> chapter, const std::string& title) {
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (!stack || !chapter) return;
  stack->Cover({"UI/TopPanel", "UI/BottomWithBack", kTemplate}, false, {std::move(chapter), title});
}

void EndGameMapBoard::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("levelList", levelList);
  f("Title", Title, rt::Optional);
}

void EndGameMapBoard::OnUIShow(const rt::Args& args) {
  // Dropped first, so that a page shown without a usable argument does not list the chapter of an
  // earlier showing.
  chapter.reset();
  if (!args.empty()) {
    if (const auto* given = std::any_cast<std::shared_ptr<EndGameChapter>>(&args[0]))
      chapter = *given;
    else if (const auto* number = std::any_cast<int>(&args[0]))
      chapter = EndGameChapter::Load(*number);
  }
  if (Title && args.size() > 1) {
    // Only a std::string matches here; a title passed as a C string would be ignored and the label
    // would keep its text.
    if (const auto* text = std::any_cast<std::string>(&args[1])) Title->set_text(*text);
  }
  ShowLevels();
}

void EndGameMapBoard::OnUIResume(bool) {
  ShowLevels();
}

void EndGameMapBoard::ShowLevels() {
  HideBanner();
  if (!levelList || !chapter) return;
  levelList->SetDatas(
      std::make_shared<std::vector<std::shared_ptr<EndGameLevel>>>(chapter->levels));
  // The level to solve next, or the last when every one is solved.
  const int current = std::min(chapter->CurrentIndex(), chapter->MaxIndex());
  // Levels count from 1, list positions from 0. With 40 levels, a CurrentIndex of 41 is cut to 40
  // and scrolls to position 39; 0 scrolls nowhere.
  if (current > 0) levelList->ScrollToIndex(current - 1, 0, 0.5f);
}

void EndGameMapPoint::Fields(rt::FieldVisitor& f) {
  SimpleCellView::Fields(f);
  f("descLabel", descLabel);
  f("flagSp", flagSp);
  f("button", button);
  f("flag1", flag1);
  f("flag2", flag2);
}

void EndGameMapPoint::Methods(rt::MethodTable& m) {
  SimpleCellView::Methods(m);
  m.Add("Click", &EndGameMapPoint::Click);
}

void EndGameMapPoint::UpdateCell(const SimpleViewHolder&, const std::any& data) {
  if (const auto* item = std::any_cast<std::shared_ptr<EndGameLevel>*>(&data); item && *item)
    level = **item;
  if (!level) return;
  if (descLabel) descLabel->set_text(level->DisplayName());
  const std::shared_ptr<EndGameChapter> chapter = level->Chapter();
  // A level whose chapter is gone is measured against 0, so a level numbered from 1 counts as
  // ahead and cannot be pressed.
  Refresh(chapter ? chapter->CurrentIndex() : 0);
}

void EndGameMapPoint::Refresh(int current) {
  if (!level) return;
  const int index = level->Index();
  // With current at 5, levels 1 to 4 show flag2, level 5 shows flag1, and from 6 on the flag is
  // hidden and the button disabled.
  const bool ahead = current < index;
  if (flagSp) {
    flagSp->gameObject()->SetActive(!ahead);
    flagSp->sprite = index < current ? flag2 : flag1;
  }
  if (button) button->set_interactable(!ahead);
}

void EndGameMapPoint::Click() {
  if (!level || !EndGameMapBoard::OpenLevel) return;
  EndGameMapBoard::OpenLevel(level);
  // Level 12 of chapter 3 is reported as 30012. Without an installed OpenLevel nothing is
  // reported, as nothing was opened.
  StatEvent::残局_开始游戏.Trigger({{"level", level->FullLevelNum()}});
}

}  // namespace xq
