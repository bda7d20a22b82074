#pragma once

#include <string>

#include "framework/tabledb/json_lite_db.h"

namespace xq {

// A sprite named by the tables: an atlas and a sprite in it.
class SpriteData {
 public:
  // The empty icon: id 0, no names, not valid.
  SpriteData() = default;
  // From an "Icon" row; loads the atlas once, so that screens can test IsValid for free.
  explicit SpriteData(const JsonLiteDB::TableReader& row);

  int ID = 0;
  std::string AtlasName;
  std::string SpriteName;
  bool IsValid = false;
};

}  // namespace xq
