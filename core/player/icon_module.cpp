/*
 * Loads the icon table into a map by id at start-up and answers lookups from it.
 */
#include "core/player/icon_module.h"

namespace xq {

std::string_view IconModule::ModuleName() const {
  return "IconModule";
}

void IconModule::Init(const JsonLiteDB& db, std::function<void()> done) {
  spriteDic.clear();
  if (const auto table = db["Icon"]) {
    auto reader = table->GetReader();
    while (reader.Read()) {
      SpriteData icon(reader);
      // When two rows share an ID, the later one wins.
      spriteDic.insert_or_assign(icon.ID, std::move(icon));
    }
  }
  done();
}

const SpriteData& IconModule::operator[](int id) const {
  const auto found = spriteDic.find(id);
  return found == spriteDic.end() ? NullIcon : found->second;
}

}  // namespace xq
