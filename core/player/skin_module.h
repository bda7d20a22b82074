#pragma once

#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "core/player/item_type.h"

namespace xq {

class SkinModule : public BaseModule {
 public:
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
};

}  // namespace xq
