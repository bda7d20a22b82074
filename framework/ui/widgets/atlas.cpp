/*
 * Copies a localized sprite atlas into lists of names and sprites, indexes them by name for
 * lookup, and answers the resource system's atlas requests through the same loader.
 */
#include "framework/ui/widgets/atlas.h"

#include "framework/localization/lresources.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/sprite.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace xq {

std::shared_ptr<Atlas> Atlas::Load(std::string_view path) {
  auto source = LResources::Load<rt::SpriteAtlas>(path);
  if (!source) return nullptr;
  auto atlas = std::make_shared<Atlas>();
  atlas->SpriteAtlas = source;
  // Both lists grow together, because BuildDics pairs them by index.
  for (const std::string& name : source->names()) {
    atlas->SpriteNames.push_back(name);
    atlas->Sprites.push_back(source->GetSprite(name));
  }
  atlas->BuildDics();
  return atlas;
}

void Atlas::BuildDics() {
  Dics.clear();
  for (std::size_t i = 0; i < SpriteNames.size(); ++i) {
    const std::string& name = SpriteNames[i];
    // A name beyond the end of Sprites counts as having no sprite: it is logged and left out, so
    // GetSprite gives null for it.
    const std::shared_ptr<rt::Sprite> sprite = i < Sprites.size() ? Sprites[i] : nullptr;
    if (!sprite) {
      rt::Log::Error("null sprite for " + name);
      continue;
    }
    Dics.emplace(name, sprite);  // a repeated name keeps the first
  }
}

std::shared_ptr<rt::Sprite> Atlas::GetSprite(std::string_view spriteName) const {
  const auto it = Dics.find(spriteName);
  return it == Dics.end() ? nullptr : it->second;
}

void AtlasLoader::Init() {
  rt::World::Get().resources().SetAtlasRequest([](std::string_view tag) {
    rt::Log::Info("请求图集" + std::string(tag));
    // The requested tag itself serves as the path to load.
    return LResources::Load<rt::SpriteAtlas>(tag);
  });
}

}  // namespace xq
