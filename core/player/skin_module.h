#pragma once

#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "core/player/item_data.h"
#include "core/player/item_type.h"

namespace rt {
class Image;
class RawImage;
}  // namespace rt

namespace xq {

// Which background, board and piece skin is in use, the choice remembered on the device.
class SkinModule : public BaseModule {
 public:
  // Raised with [the item id] each time a skin is put to use.
  static const ClientEvent EventOnUseSkin;
  static constexpr std::string_view NowUseKey = "SkinModule.NowUse";
  static constexpr int DefaultBackSkin = 101;
  static constexpr int DefaultChessSkin = 201;
  static constexpr int DefaultPieceSkin = 301;

  // The preference key of the stored choice of a skin kind.
  static std::string NowUseKeyOf(ItemType type) {
    return std::string(NowUseKey) + ItemTypeName(type);
  }
  // The item id of the skin of that kind in use: the stored choice, else the kind's default.
  static int CurrentSkinId(ItemType type);

  std::string_view ModuleName() const override;
  void Destroy() override;

  // The skin of that kind in use: the bag's record in state 2, else the stored choice, else
  // the default; none when that id is no longer in the catalogue.
  ItemDataPtr GetCurrentSkin(ItemType type) const;
  // The server accepted the use of `skin`: the skin in use before goes to state 1, this one to
  // 2, the choice is stored and EventOnUseSkin raised.
  void UseSuccess(const ItemData& skin);
  // Shows a skin's picture: piece and background skins as a sprite in `icon`, board skins as a
  // texture in `boardIcon`. A picture that does not exist leaves both as they were.
  void SetSkinIcon(rt::Image* icon, rt::RawImage* boardIcon, ItemType type, int skinId) const;
};

}  // namespace xq
