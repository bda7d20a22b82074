/*
 * Builds a client of five modules for the tests and replaces its server with a function. Each item
 * request passes through the installed hook, which records it, asks `answer` for a reply and hands
 * that to the callback before returning. So a test sets `answer` first, then acts, and reads
 * `sent` straight afterwards.
 */
#include "tests/core/player/item_world.h"

#include "core/client/system_module.h"
#include "core/player/icon_module.h"
#include "framework/localization/localization.h"

namespace xq::test {

ItemWorld::ItemWorld(LanguageEnum language) : world_({.assets = XQ_PACKAGED_ASSETS}) {
  Localization::SetLanguage(language);
  Client::InstallModuleAssembly([](Client& c) {
    c.AddModule(c.System);
    c.AddModule(c.Icon);
    c.AddModule(c.Item);
    c.AddModule(c.Bag);
    c.AddModule(c.Skin);
  });
  Client::Create()->Init(nullptr);
  ItemHooks::Install({
      .request =
          [this](const std::string& action, JObjectPtr param, OnRPCResp onDone) {
            // Recorded before `answer` is called, so the reply can be worked out from the stored
            // request.
            sent.push_back({action, param});
            const RPCResp resp = answer(sent.back());
            if (onDone) onDone(resp);
          },
      .renamed = [this](const std::string& name) { renamedTo.push_back(name); },
  });
}

ItemWorld::~ItemWorld() {
  // The installed hooks hold `this`; they have to go before the object does.
  ItemHooks::Install({});
}

void ItemWorld::UseCatalogue(const std::string& itemRows) {
  JsonLiteDB db;
  // The rows are pasted in as the value of "Values", so they must be a JSON array whose rows
  // follow this column order.
  db.Load(R"({"Item": {"Columns": ["ID", "Name", "Type", "Icon", "Param", "Frame"], "Values": )" +
          itemRows + "}}");
  items().Init(db, [] {});
}

RPCResp ItemWorld::Success(const std::string& resultJson) {
  return RPCResp(nullptr, std::nullopt, JToken::Parse(resultJson), nullptr);
}

// The error goes in the second place with no result; Success does the reverse.
RPCResp ItemWorld::Failure(const std::string& error) {
  return RPCResp(nullptr, error, nullptr, nullptr);
}

}  // namespace xq::test
