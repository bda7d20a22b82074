/*
 * Lists the endgame chapters and leads from a row to that chapter's levels, or to a coin purchase
 * while the row is locked. Show loads the chapters before anything opens and passes them as the
 * page's argument; OnUIShow unpacks them and SetList hands them to the scroller, whose cells take
 * one chapter each in UpdateCell. Coming back from a covering page loads the list again. The
 * static Group links the two ways in: Show sets it, BackToBoard returns to it and OnUIClose clears
 * it.
 */
#include "watch/endgame/end_game_chapter_board.h"

#include <exception>
#include <string>
#include <utility>

#include "core/client/client.h"
#include "core/client/system_module.h"
#include "core/player/player_module.h"
#include "framework/localization/localized_util.h"
#include "framework/ui/adapt/adaptor_manager.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/stack/mod_menu.h"
#include "platform/ads/ads_module.h"
#include "runtime/core/fields.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/methods.h"
#include "runtime/core/rect_transform.h"
#include "runtime/ui/image.h"
#include "runtime/ui/recycling_grid_view.h"
#include "runtime/ui/text.h"
#include "shop/payment/vip_model.h"
#include "watch/endgame/end_game_map_board.h"

namespace xq {

namespace {

constexpr int kListPadding = 24;

void HideBanner() {
  Client* client = Client::Ins();
  if (client && client->Ads) client->Ads->HideBanner();
}

bool IsVip() {
  const Client* client = Client::Ins();
  return client && client->VIP && client->VIP->IsVip();
}

// Opens the chapter's levels; a chapter file that fails to load opens nothing.
void OpenMap(int chapter, const std::string& title) {
  try {
    EndGameMapBoard::Show(EndGameChapter::Load(chapter), title);
  } catch (const std::exception& e) {
    rt::Log::Error("endgame chapter " + std::to_string(chapter) + ": " + e.what());
  }
}

}  // namespace

void EndGameChapterBoard::Show() {
  std::vector<EndGameChapterInfo> chapters;
  try {
    chapters = EndGameChapterInfo::Load();
  } catch (const std::exception& e) {
    rt::Log::Error(std::string("endgame chapters: ") + e.what());
    return;
  }
  ZUI::ModMenu* stack = ZUI::ModMenu::InsOr(kTemplate);
  if (!stack) return;
  // The list must travel as exactly a vector of EndGameChapterInfo, because OnUIShow unpacks it
  // with std::any_cast, which matches no other type.
  Group =
      stack->Cover({"UI/TopPanel", "UI/BottomWithBack", kTemplate}, false, {std::move(chapters)});
}

void EndGameChapterBoard::BackToBoard() {
  ZUI::ModMenu* stack = ZUI::ModMenu::Ins;
  if (stack && Group) {
    stack->BackTo(Group, true);
    return;
  }
  Show();
}

void EndGameChapterBoard::Fields(rt::FieldVisitor& f) {
  UIBehaviour::Fields(f);
  f("chapterList", chapterList);
  f("sprVip", sprVip, rt::Optional);
}

void EndGameChapterBoard::OnUIShow(const rt::Args& args) {
  std::vector<EndGameChapterInfo> chapters;
  if (!args.empty()) {
    // An argument of another type gives a null pointer here, and the board then shows an empty
    // list instead of reading the packaged one.
    if (const auto* given = std::any_cast<std::vector<EndGameChapterInfo>>(&args[0]))
      chapters = *given;
  } else {
    // Opened without its list (a preview of the screen): it reads the packaged one.
    chapters = EndGameChapterInfo::Load();
  }
  if (chapterList) chapterList->StopMovement();
  SetList(std::move(chapters));
  HideBanner();
  if (sprVip) sprVip->SetActive(IsVip());
}

void EndGameChapterBoard::OnUIResume(bool fromCover) {
  // A level solved or a chapter opened on the pages above changes the states.
  if (fromCover) {
    // A failed reload leaves the rows already on screen in place, with the states they had.
    try {
      SetList(EndGameChapterInfo::Load());
    } catch (const std::exception& e) {
      rt::Log::Error(std::string("endgame chapters: ") + e.what());
    }
  }
  HideBanner();
}

void EndGameChapterBoard::Update() {
  // The one row of a wide screen sits in the middle of the list's height.
  if (!chapterList) return;
  rt::RecyclingGridView* grid = chapterList->grid();
  if (!grid) return;
  // With a list 500 high and cells 300 high, room is 200 and top becomes 100. A vertical list, or
  // a cell at least as tall as the list, gets kListPadding.
  const float room = chapterList->transform()->rect().height - grid->cellSize.y;
  const int top = grid->axis() == rt::RecyclingGridView::Axis::Horizontal && room > 0
                      ? static_cast<int>(room / 2)
                      : kListPadding;
  if (grid->padding.top != top) grid->padding.top = top;
}

void EndGameChapterBoard::OnUIClose() {
  // BackToBoard tests Group, so it must not stay set after the close, or the call would head for a
  // closed group instead of Show.
  Group.reset();
}

void EndGameChapterBoard::SetList(std::vector<EndGameChapterInfo> chapters) {
  if (!chapterList) return;
  // A wide screen shows the chapters in one row that scrolls sideways.
  chapterList->SetHorizontal(AdaptorManager::IsLandscape());
  chapterList->SetDatas(std::make_shared<std::vector<EndGameChapterInfo>>(std::move(chapters)));
}

void EndGameChapterItem::Fields(rt::FieldVisitor& f) {
  SimpleCellView::Fields(f);
  f("bg", bg);
  f("chapterNameLabel", chapterNameLabel);
  f("lockObj", lockObj);
  f("passedObj", passedObj);
  f("goingObj", goingObj);
  f("title", title, rt::Optional);
}

void EndGameChapterItem::Methods(rt::MethodTable& m) {
  SimpleCellView::Methods(m);
  m.Add("OnClick", &EndGameChapterItem::OnClick);
}

void EndGameChapterItem::UpdateCell(const SimpleViewHolder&, const std::any& data) {
  // The data is a pointer to a chapter, and the chapter is copied: SetList replaces the vector on
  // resume, while OnClick needs the info later. Data of another type leaves the previous info in
  // place.
  if (const auto* item = std::any_cast<EndGameChapterInfo*>(&data); item && *item) info = **item;
  Refresh();
}

void EndGameChapterItem::Refresh() {
  if (!info) return;
  if (bg) bg->sprite = info->Img;
  if (chapterNameLabel) chapterNameLabel->set_text(info->Name);
  const int state = info->GetState();
  if (lockObj) lockObj->SetActive(state == EndGameChapterInfo::Locked);
  if (passedObj) passedObj->SetActive(state == EndGameChapterInfo::Passed);
  if (goingObj) goingObj->SetActive(state == EndGameChapterInfo::Open);
  if (title) title->SetActive(state != EndGameChapterInfo::Locked);
}

void EndGameChapterItem::OnClick() {
  if (!info) return;
  // A local copy for the callbacks below to capture by value: the dialog is answered later, when
  // this cell may show another chapter or be gone.
  const EndGameChapterInfo chapter = *info;
  if (chapter.GetState() != EndGameChapterInfo::Locked) {
    OpenMap(chapter.Index, chapter.Name);
    return;
  }
  const Client* client = Client::Ins();
  // One cost serves both the dialog's text and the coin check, so the amount checked is the amount
  // shown; 4000 applies when there is no client or no System module.
  const int cost = client && client->System ? client->System->UnlockChapterCost : 4000;
  CommonDialog::Confirm(
      LocalizedUtil::t("END_GAME_CHAPTER_ITEM_ON_CLICK", cost),
      [chapter, cost] {
        const Client* now = Client::Ins();
        if (!now || !now->Player) return;
        now->Player->CheckCoin(
            cost,
            [chapter](bool enough) {
              if (!enough) return;
              chapter.UnLock([chapter] { OpenMap(chapter.Index, chapter.Name); });
            },
            true);
      },
      nullptr, true);
}

}  // namespace xq
