#include "core/player/skin_module.h"

#include "framework/storage/player_prefs_aes.h"

namespace xq {

const ClientEvent SkinModule::EventOnUseSkin;

std::string_view SkinModule::ModuleName() const {
  return "SkinModule";
}

int SkinModule::CurrentSkinId(ItemType type) {
  const int def = type == ItemType::BackgroundSkin ? DefaultBackSkin
                  : type == ItemType::ChessSkin    ? DefaultChessSkin
                                                   : DefaultPieceSkin;
  return PlayerPrefsAES::GetInt(NowUseKeyOf(type), def);
}

}  // namespace xq
