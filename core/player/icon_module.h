#pragma once

#include <string_view>
#include <unordered_map>

#include "core/client/base_module.h"
#include "core/player/sprite_data.h"

namespace xq {

// The sprites of the "Icon" table by icon id, for items, shop entries and rewards.
class IconModule : public BaseModule {
 public:
  std::string_view ModuleName() const override;
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  void Destroy() override { spriteDic.clear(); }

  // The record, or NullIcon: a lookup never gives none.
  const SpriteData& operator[](int id) const;

  std::unordered_map<int, SpriteData> spriteDic;
  const SpriteData NullIcon;
};

}  // namespace xq
