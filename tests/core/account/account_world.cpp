/*
 * Runs the real client against two local servers, so that tests can set each answer and then look
 * at requests, tips and dialogs. Constructing the world gives the game server a default login
 * answer; Start then writes the packaged settings and the host script and makes the client. Routed
 * answers are kept under a mutex shared by Route and the HTTP handler. Everything that reads the
 * client's scene or steps it needs a Start first, and requests are counted over the world's whole
 * life, not per run.
 */
#include "tests/core/account/account_world.h"

#include <utility>

#include "core/account/kv_pass_ui.h"
#include "core/client/client_config.h"
#include "framework/ui/dialogs/common_dialog.h"
#include "framework/ui/dialogs/common_tip.h"
#include "framework/ui/stack/mod_menu.h"
#include "runtime/core/gameobject.h"
#include "runtime/ui/text.h"

namespace xq::testing {

HttpResponse Json(const std::string& body) {
  HttpResponse response;
  response.body = body;
  response.contentType = "application/json";
  return response;
}

HttpResponse Dropped() {
  HttpResponse response;
  response.delivery = HttpResponse::Delivery::Drop;
  return response;
}

// The counting hook replaces the saved one without calling it, so a return to the start screen is
// counted but not carried out. It captures this object, which is why the destructor must put the
// saved hooks back.
BackToStartCount::BackToStartCount() : saved_(NetworkModule::hooks()) {
  NetworkModule::Hooks counting = saved_;
  counting.backToStart = [this] { ++count; };
  NetworkModule::InstallHooks(std::move(counting));
}

BackToStartCount::~BackToStartCount() {
  NetworkModule::InstallHooks(saved_);
}

test::ScriptRule Answer(const std::string& resultJson) {
  test::ScriptRule rule;
  rule.result = JToken::Parse(resultJson);
  return rule;
}

test::ScriptRule Refusal(const std::string& error) {
  test::ScriptRule rule;
  rule.error = error;
  return rule;
}

AccountWorld::AccountWorld()
    : game(test::ScriptedWsServer::Options{}),
      http_([this](const test::LoopbackHttpServer::Request& request) { return Answer(request); }) {
  game.SetRule("User.Login",
               testing::Answer(R"({"token": "game-1", "id": 7, "name": "Seven", "nScore": 1,
                                  "rScore": 2})"));
}

// The client ends before the packaged settings are taken away, so it never runs without them.
AccountWorld::~AccountWorld() {
  Stop();
  ClientConfig::SetPackagedOverride(nullptr);
}

void AccountWorld::Stop() {
  client_.reset();
}

ConnectionClient& AccountWorld::Start(Run run) {
  Stop();
  // One HTTP server plays all the services, told apart by prefix: the pass at the bare origin, its
  // mobile pages under /m, the anti-addiction service under /anti.
  const std::string origin = http_.Url("");
  const JObjectPtr settings = JObject::New();
  settings->Add("AccountPassURL", origin);
  settings->Add("AccountPassMobileURL", origin + "/m");
  settings->Add("AntiAddictionURL", origin + "/anti");
  settings->Add("AntiAddictionBizId", kBizId);
  settings->Add("OldSavePrefix", kSavePrefix);
  settings->Add("KVBindCard", run.bindCard);
  settings->Add("TVMode", run.tv);
  settings->Add("Version", "2.3.4");
  ClientConfig::SetPackagedOverride(settings);

  // The nested objects give the host script {"answers": {"init": {"value": {"Config": {...}}}}},
  // the scripted answer to the host's init call.
  const JObjectPtr config = JObject::New();
  config->Add("UseKavo", run.kavo);
  config->Add("KavoAppID", kAppID);
  config->Add("CanAutoLogin", run.autoLogin);
  config->Add("TypeName", "desktop");
  config->Add("SupportQuit", true);
  const JObjectPtr init = JObject::New();
  init->Add("Config", config);
  const JObjectPtr answer = JObject::New();
  answer->Add("value", init);
  const JObjectPtr answers = JObject::New();
  answers->Add("init", answer);
  const JObjectPtr script = JObject::New();
  script->Add("answers", answers);

  client_ = std::make_unique<ConnectionClient>(
      ConnectionClient::Options{.data = data_.path().string(), .hostScript = script->ToString()});
  client_->Start(run.serverUrl.empty() ? "ws://127.0.0.1:" + std::to_string(game.port())
                                       : run.serverUrl);
  return *client_;
}

void AccountWorld::Route(const std::string& path, HttpResponse response) {
  const std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

HttpResponse AccountWorld::Answer(const test::LoopbackHttpServer::Request& request) {
  // Without a '?' find gives npos and the whole target stays; "/a?b=1" is looked up as "/a". The
  // response is copied out while the lock is held, so a later Route cannot change it halfway.
  const std::string path = request.target.substr(0, request.target.find('?'));
  const std::lock_guard lock(mutex_);
  const auto route = routes_.find(path);
  if (route != routes_.end()) return route->second;
  HttpResponse missing;
  missing.status = 404;
  return missing;
}

std::vector<std::map<std::string, std::string>> AccountWorld::Forms(const std::string& path) const {
  std::vector<std::map<std::string, std::string>> forms;
  for (const auto& request : http_.Received()) {
    if (request.target.substr(0, request.target.find('?')) == path) {
      forms.push_back(test::ParseForm(request.body));
    }
  }
  return forms;
}

std::vector<std::string> AccountWorld::Paths() const {
  std::vector<std::string> paths;
  // Targets keep their query string here, unlike the paths that Forms and Answer compare.
  for (const auto& request : http_.Received()) paths.push_back(request.target);
  return paths;
}

std::optional<std::string> AccountWorld::Tip() const {
  if (!CommonTip::Ins || !CommonTip::Ins->gameObject()->activeSelf()) return std::nullopt;
  return CommonTip::Ins->Content->text();
}

void AccountWorld::ClearTip() {
  if (CommonTip::Ins) CommonTip::Ins->gameObject()->SetActive(false);
}

// Searches active use of the canvas through the running client, so it must not be called after
// Stop.
std::optional<std::string> AccountWorld::Dialog() {
  rt::GameObject* canvas = client_->world().Find("Canvas");
  CommonDialog* dialog = canvas ? canvas->GetComponentInChildren<CommonDialog>() : nullptr;
  if (!dialog) return std::nullopt;
  return dialog->ContentText->text();
}

void AccountWorld::Back() {
  ZUI::ModMenu::Ins->Back(true);
  client_->Step();
}

KVPassUI* AccountWorld::Panel() {
  rt::GameObject* canvas = client_->world().Find("Canvas");
  return canvas ? canvas->GetComponentInChildren<KVPassUI>() : nullptr;
}

bool AccountWorld::StepUntil(const std::function<bool()>& ready, double limitSeconds) {
  return client_->StepUntil(ready, limitSeconds);
}

// The count includes requests from before the call, so to wait for a new one pass the earlier
// number plus one. False means the time limit ran out.
bool AccountWorld::WaitForRequests(const std::string& path, size_t count) {
  return StepUntil([&] { return Forms(path).size() >= count; });
}

bool AccountWorld::LoggedIn(int count) {
  return StepUntil([&] { return client_->connects() >= count; });
}

std::vector<JObjectPtr> AccountWorld::GameRequests(const std::string& action) const {
  std::vector<JObjectPtr> params;
  for (const auto& record : game.Requests(action))
    params.push_back((*record.frame)["P"]->OptObject());
  return params;
}

}  // namespace xq::testing
