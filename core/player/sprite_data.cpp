/*
 * Reads an icon row into an id and two names, then loads the atlas to record whether the named
 * sprite is really in it.
 */
#include "core/player/sprite_data.h"

#include <cmath>

#include "framework/update/uresources.h"
#include "runtime/assets/sprite.h"

namespace xq {

SpriteData::SpriteData(const JsonLiteDB::TableReader& row)
    : ID(static_cast<int>(std::trunc(row["ID"]->AsDouble()))),
      AtlasName(row["AtlasName"]->AsString()),
      SpriteName(row["SpriteName"]->AsString()) {
  const auto atlas = UResources::Load<rt::SpriteAtlas>(AtlasName);
  IsValid = atlas && atlas->GetSprite(SpriteName) != nullptr;
}

}  // namespace xq
