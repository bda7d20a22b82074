/*
 * Keeps the skin in use for each kind in two places: as state 2 on a bag record and as an item id
 * in encrypted preferences. Reads try the bag first and fall back to the stored id, then to a
 * built-in default. UseSuccess updates both places and then raises the event. The picture code is
 * separate: it works only from the type and id it is given.
 */
#include "core/player/skin_module.h"

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_info.h"
#include "core/player/item_module.h"
#include "framework/storage/player_prefs_aes.h"
#include "framework/update/uresources.h"
#include "runtime/assets/sprite.h"
#include "runtime/assets/texture.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/image.h"
#include "runtime/ui/raw_image.h"

namespace xq {
namespace {

BagModule* Bag() {
  return Client::Ins() ? Client::Ins()->Bag : nullptr;
}

// Piece skin 301 gives sprite "i_piece301" from atlas "PieceSkinView"; a type other than piece or
// background gives null.
std::shared_ptr<rt::Sprite> PreviewSprite(ItemType type, int skinId) {
  const char* atlas = type == ItemType::PieceSkin        ? "PieceSkinView"
                      : type == ItemType::BackgroundSkin ? "BgSkinView"
                                                         : nullptr;
  if (!atlas) return nullptr;
  const auto sprites = UResources::Load<rt::SpriteAtlas>(atlas);
  if (!sprites) return nullptr;
  const char* prefix = type == ItemType::PieceSkin ? "i_piece" : "i_background";
  return sprites->GetSprite(prefix + std::to_string(skinId));
}

}  // namespace

const ClientEvent SkinModule::EventOnUseSkin;

std::string_view SkinModule::ModuleName() const {
  return "SkinModule";
}

int SkinModule::CurrentSkinId(ItemType type) {
  // A type that is neither background nor chess falls through to the piece default, 301.
  const int def = type == ItemType::BackgroundSkin ? DefaultBackSkin
                  : type == ItemType::ChessSkin    ? DefaultChessSkin
                                                   : DefaultPieceSkin;
  return PlayerPrefsAES::GetInt(NowUseKeyOf(type), def);
}

void SkinModule::Destroy() {
  EventOnUseSkin.RemoveAll();
}

ItemDataPtr SkinModule::GetCurrentSkin(ItemType type) const {
  if (BagModule* bag = Bag()) {
    for (const auto& [id, record] : bag->FindSkinItems()) {
      // The first match wins, so at most one record per kind should be in state 2; UseSuccess
      // keeps this by demoting the old one first.
      if (record->Data->ItemType == type && record->State == 2) return record->Data;
    }
  }
  const Client* client = Client::Ins();
  return client && client->Item ? (*client->Item)[CurrentSkinId(type)] : nullptr;
}

void SkinModule::UseSuccess(const ItemData& skin) {
  BagModule* bag = Bag();
  if (bag) {
    // Must run before the new states and preference are written, or it would find the new skin.
    // Using the same skin again sets its record to 1, then back to 2.
    if (const ItemDataPtr before = GetCurrentSkin(skin.ItemType)) {
      if (const ItemInfoPtr record = (*bag)[before->ID]) record->State = 1;
    }
    if (const ItemInfoPtr record = (*bag)[skin.ID]) record->State = 2;
  }
  PlayerPrefsAES::SetInt(NowUseKeyOf(skin.ItemType), skin.ID);
  // Raised last, so handlers that ask for the current skin already get the new one.
  EventOnUseSkin.Trigger({skin.ID});
}

void SkinModule::SetSkinIcon(rt::Image* icon, rt::RawImage* boardIcon, ItemType type,
                             int skinId) const {
  if (type == ItemType::ChessSkin) {
    if (icon) icon->gameObject()->SetActive(false);
    if (!boardIcon) return;
    boardIcon->gameObject()->SetActive(true);
    boardIcon->texture =
        UResources::Load<rt::Texture2D>("BoardSkin/f_board_" + std::to_string(skinId));
    return;
  }
  const std::shared_ptr<rt::Sprite> sprite = PreviewSprite(type, skinId);
  // Checked before either object is switched, so a missing sprite leaves the display untouched.
  if (!sprite || !icon) return;
  icon->gameObject()->SetActive(true);
  if (boardIcon) boardIcon->gameObject()->SetActive(false);
  icon->sprite = sprite;
  icon->SetNativeSize();
}

}  // namespace xq
