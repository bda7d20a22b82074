#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/client/client.h"
#include "core/player/bag_module.h"
#include "core/player/item_hooks.h"
#include "core/player/item_module.h"
#include "core/player/skin_module.h"
#include "framework/localization/language.h"
#include "framework/tabledb/json_lite_db.h"
#include "runtime/testing/test_world.h"
#include "tests/support/storage/test_cipher_keys.h"

namespace xq::test {

// A client with the packaged assets and the item modules only; requests go to `answer`
// (by default a success without result) and are kept in `sent`.
class ItemWorld {
 public:
  struct Sent {
    std::string action;
    JObjectPtr param;
  };

  explicit ItemWorld(LanguageEnum language = LanguageEnum::zh);
  ~ItemWorld();

  // Rebuilds the catalogue from `itemRows` (rows of the "Item" table, JSON array text).
  void UseCatalogue(const std::string& itemRows);

  rt::test::World& world() { return world_; }
  Client& client() { return *Client::Ins(); }
  ItemModule& items() { return *client().Item; }
  BagModule& bag() { return *client().Bag; }
  SkinModule& skins() { return *client().Skin; }

  static RPCResp Success(const std::string& resultJson);
  static RPCResp Failure(const std::string& error);

  std::function<RPCResp(const Sent&)> answer = [](const Sent&) { return Success("null"); };
  std::vector<Sent> sent;
  std::vector<std::string> renamedTo;

 private:
  InstalledTestKeys keys_;
  rt::test::World world_;
};

}  // namespace xq::test
