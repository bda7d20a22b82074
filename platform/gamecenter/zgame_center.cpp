/*
 * Runs the game-center client on one shared state: sessions, event records, service requests and
 * page addresses. Init reads the local files the first time, resumes or opens a session, then
 * announces the configuration. Sessions and logins become records in the event log; SendLogs takes
 * a batch from it and posts it through RequestAPI, and the answer settles the batch and can bring
 * a new heartbeat interval and configuration. Configure replaces the whole state, so it belongs
 * before Init.
 */
#include "platform/gamecenter/zgame_center.h"

#include <exception>
#include <functional>
#include <random>
#include <utility>

#include "framework/http/http_manager.h"
#include "platform/gamecenter/gamecenter_urls.h"
#include "platform/gamecenter/raw_deflate.h"
#include "platform/gamecenter/session_rule.h"
#include "platform/gamecenter/zgame_center_component.h"
#include "platform/gamecenter/zgame_event_log.h"
#include "platform/gamecenter/zgame_files.h"
#include "platform/gamecenter/zgame_migration.h"
#include "runtime/core/application.h"
#include "runtime/core/clock.h"
#include "runtime/core/log.h"
#include "runtime/core/time.h"

namespace xq {
namespace {

int64_t Now() {
  return rt::Clock::UnixSeconds();
}

// Each of the two 64-bit draws gives 16 hex digits, lowest four bits first, so an id has 32
// characters. A draw ending in 0x2F starts its half with "f2". The generator is seeded once and
// then shared by later calls.
std::string NewSessionId() {
  static std::mt19937_64 generator{std::random_device{}()};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int part = 0; part < 2; ++part) {
    uint64_t bits = generator();
    for (int i = 0; i < 16; ++i, bits >>= 4) id += kHex[bits & 0xF];
  }
  return id;
}

// Runs the handling of one answer; what it throws (the caller's callback included) is logged.
void Guarded(const std::string& action, const std::function<void()>& handle) {
  try {
    handle();
  } catch (const std::exception& ex) {
    rt::Log::Error("[ZGameCenter] " + action + " answer failed: " + ex.what());
  }
}

}  // namespace

// The files, log and component stay null until Init, and http stays null without a transport, so
// methods that can run earlier test for them. A null appConfig is also what tells Init that the
// local files have not been read yet.
struct ZGameCenter::State {
  Settings settings;
  std::unique_ptr<HttpManager> http;
  JObjectPtr config = JObject::New();
  std::shared_ptr<ZGameConfig> appConfig;
  std::optional<std::string> curUid;
  std::string sessionID;
  int64_t sessionStart = 0;
  int hbInterval = 0;
  // The log keeps a reference to this object. Members are destroyed in reverse order, so files
  // must stay declared before log.
  std::unique_ptr<ZGameFiles> files;
  std::unique_ptr<ZGameEventLog> log;
  rt::Ref<ZGameCenterComponent> component;

  void ReadLocalFiles();
  void ResumeSession();
  void OpenSession();
  void AddLog(JObjectPtr record) { log->Add(record); }
  void SaveParam() const;
  void WriteSession(int64_t last) const;
};

// Calling an empty std::function would throw, so an unset baseUrl gives an empty origin instead.
std::string ZGameCenter::BaseUrl() {
  const auto& base = S().settings.baseUrl;
  return base ? base() : std::string();
}

std::unique_ptr<ZGameCenter::State>& ZGameCenter::Slot() {
  static std::unique_ptr<State> state;
  return state;
}

// Creates an empty state on demand, so the accessors also work before Configure.
ZGameCenter::State& ZGameCenter::S() {
  if (!Slot()) Slot() = std::make_unique<State>();
  return *Slot();
}

void ZGameCenter::Configure(std::unique_ptr<HttpBackend> backend, Settings settings) {
  Slot() = std::make_unique<State>();
  State& s = *Slot();
  s.settings = std::move(settings);
  if (backend)
    s.http =
        std::make_unique<HttpManager>(std::move(backend), [] { return rt::Time::unscaledTime(); });
}

// Both addresses are built when asked for, so they follow later changes of the origin, account and
// app config.
GameCenterLink ZGameCenter::Link() {
  return {&OnConfigInited(), [] { return std::optional(CheckUpdateURL()); },
          [] { return std::optional(FeedBackURL()); }};
}

void ZGameCenter::State::ReadLocalFiles() {
  files = std::make_unique<ZGameFiles>(rt::Application::persistentDataPath());
  files->MakeDir(PATH_ZGAME);
  files->MakeDir(PATH_ZGAME_EVENT);
  // Runs before the param, config and session files are read, so anything it writes there already
  // counts in this start.
  MigrateOldPreferences(*files, Now());
  if (const JObjectPtr param = files->ReadObject(PATH_PARAM))
    hbInterval = (*param)["hbInterval"]->OptInt(0);
  const JObjectPtr saved = files->ReadObject(PATH_CONFIG);
  // A missing or unreadable file becomes an empty object, so subscribers of OnConfigInited receive
  // an object and not null.
  config = saved ? saved : JObject::New();
  log = std::make_unique<ZGameEventLog>(*files, &Now);
  log->Open();
}

// Replaces the current id and start time, so a close record for the old session has to be logged
// before this call. The file starts with its last alive time equal to its start.
void ZGameCenter::State::OpenSession() {
  sessionID = NewSessionId();
  sessionStart = Now();
  WriteSession(sessionStart);
  JObjectPtr open = JObject::New();
  open->Add("type", "open");
  open->Add("sid", sessionID);
  open->Add("time", sessionStart);
  if (curUid) open->Add("uid", *curUid);
  AddLog(open);
}

// Without a session file the defaults stay in place; having no id, they lead to Open.
void ZGameCenter::State::ResumeSession() {
  SessionFile file;
  if (const JObjectPtr saved = files->ReadObject(PATH_SESSION)) {
    // Held by pointer: a missing key reads as a fresh none token that lives only as long.
    const JTokenPtr se = (*saved)["se"];
    if (se->IsValid()) file.id = se->OptString();
    file.start = (*saved)["start"]->OptLong(0);
    file.last = (*saved)["last"]->OptLong(0);
  }
  // DecideSession gives Continue and CloseAndOpen only when an id is present, so both cases may
  // dereference file.id.
  switch (DecideSession(file, Now())) {
    case SessionStep::Continue:
      sessionID = *file.id;
      sessionStart = file.start;
      break;
    // The close record carries the last alive time, so the time away is not counted. With last
    // 1600 and now 2000 the gap of 400 exceeds 30: the old session closes at 1600 and the new one
    // opens at 2000.
    case SessionStep::CloseAndOpen: {
      JObjectPtr close = JObject::New();
      close->Add("type", "close");
      close->Add("sid", *file.id);
      close->Add("time", file.last);
      AddLog(close);
      OpenSession();
      break;
    }
    case SessionStep::Open:
      OpenSession();
      break;
  }
}

// Writes the same three keys that ResumeSession reads. Only the last alive time comes from the
// caller; the id and start are those of the running session.
void ZGameCenter::State::WriteSession(int64_t last) const {
  JObjectPtr session = JObject::New();
  session->Add("se", sessionID);
  session->Add("start", sessionStart);
  session->Add("last", last);
  files->Write(PATH_SESSION, session->ToString());
}

void ZGameCenter::State::SaveParam() const {
  JObjectPtr param = JObject::New();
  param->Add("hbInterval", hbInterval);
  files->Write(PATH_PARAM, param->ToString());
}

// Reading the files comes first because ResumeSession needs both the files and the log. Later
// calls, such as the one after a pause, keep the loaded state and repeat only the session decision
// and the announcement; the component is created once.
void ZGameCenter::Init(std::shared_ptr<ZGameConfig> config) {
  State& s = S();
  if (!s.appConfig) s.ReadLocalFiles();
  s.appConfig = std::move(config);
  s.ResumeSession();
  if (!s.component) s.component = ZGameCenterComponent::Create();
  OnConfigInited().Invoke(s.config);
}

// Repeating the current uid does nothing, even with a different name, so a login is recorded only
// when the account changes.
void ZGameCenter::SetAccount(const std::string& uid, const std::string& name) {
  State& s = S();
  if (s.curUid == uid) return;
  if (!s.log) {  // not started yet: nothing to log into
    s.curUid = uid;
    return;
  }
  // The first account joins the running session, while a switch from another account ends it. The
  // close record needs the old session id, so it is added before OpenSession replaces that id.
  if (s.curUid) {
    JObjectPtr close = JObject::New();
    close->Add("type", "close");
    close->Add("sid", s.sessionID);
    close->Add("time", Now());
    s.AddLog(close);
    s.OpenSession();
  }
  s.curUid = uid;
  JObjectPtr login = JObject::New();
  login->Add("type", "login");
  login->Add("time", Now());
  login->Add("sid", s.sessionID);
  login->Add("uid", uid);
  login->Add("name", name);
  s.AddLog(login);
}

// Wraps the parameters as {"P": params}, compresses the text and posts it. The callback may be
// null. Without a transport it runs before this method returns, so callers must be ready for an
// immediate answer.
void ZGameCenter::RequestAPI(const std::string& action, const JObjectPtr& params,
                             ApiCallback callback) {
  State& s = S();
  if (!s.http) {
    rt::Log::Error("[ZGameCenter] " + action + " not sent: the game center is not set up");
    Guarded(action, [&] {
      if (callback) callback(std::string("not set up"), std::nullopt, nullptr);
    });
    return;
  }
  JObjectPtr body = JObject::New();
  body->Add("P", params);
  HttpRequestData request;
  request.method = HttpMethod::kPost;
  request.url = ApiUrl(BaseUrl(), action);
  request.headers = {{"Content-Type", "application/json"}, {"Content-Encoding", "deflate"}};
  request.body = RawDeflate(body->ToString());
  s.http->Send(
      std::move(request),
      [action, callback = std::move(callback)](const std::optional<std::string>& error,
                                               const HttpTransfer& www) {
        // The outer lambda owns copies because the answer comes later; the inner one may capture
        // by reference because Guarded runs it at once.
        Guarded(action, [&] {
          if (error) {
            if (callback) callback(error, std::nullopt, nullptr);
            return;
          }
          const JObjectPtr reply = JObject::OptParse(www.Body(), nullptr);
          if (!reply) {
            if (callback) callback(std::nullopt, "Response format error!", nullptr);
            return;
          }
          // A string "E" wins over any result: {"E":"denied","P":1} reports "denied" and passes a
          // null result. An "E" of another type is ignored, and "P" is then used.
          const JTokenPtr e = (*reply)["E"];
          if (e->IsString()) {
            if (callback) callback(std::nullopt, e->AsString(), nullptr);
            return;
          }
          const JTokenPtr p = (*reply)["P"];
          if (callback) callback(std::nullopt, std::nullopt, p->IsNone() ? nullptr : p);
        });
      },
      {}, s.settings.requestTimeout);
}

void ZGameCenter::CheckFeedbackRedPoint(const std::string& /*uid*/,
                                        std::function<void(bool)> callback) {
  const State& s = S();
  JObjectPtr params = JObject::New();
  params->Add("appId", s.appConfig ? s.appConfig->AppID() : std::string());
  params->Add("udid", s.appConfig ? s.appConfig->UDID() : std::string());
  params->Add("uid", s.curUid.value_or(""));
  RequestAPI(
      "Feedback.RedPoint", params,
      [callback = std::move(callback)](const std::optional<std::string>&,
                                       const std::optional<std::string>&, const JTokenPtr& result) {
        // Both kinds of error come with a null result, so a failed request answers false, as does
        // a result that is not a boolean.
        if (callback) callback(result && result->IsBool() && result->AsBool());
      });
}

std::string ZGameCenter::CheckUpdateURL() {
  return BaseUrl() + "/api/update/check";
}

std::string ZGameCenter::FeedBackURL() {
  const State& s = S();
  const std::string uid = s.curUid.value_or("");
  // Without an app config only the uid can be given.
  if (!s.appConfig) return PageUrl(BaseUrl(), "/feedback", {{"uid", uid}});
  return PageUrl(BaseUrl(), "/feedback",
                 {{"appId", s.appConfig->AppID()}, {"udid", s.appConfig->UDID()}, {"uid", uid}});
}

std::string ZGameCenter::GetBindUrl(const std::string& kavoAppId, const std::string& kavoToken,
                                    const std::string& gameToken) {
  const State& s = S();
  const std::string appId = s.appConfig ? s.appConfig->AppID() : std::string();
  return PageUrl(BaseUrl(), "/bind",
                 {{"appId", appId},
                  {"uid", s.curUid.value_or("")},
                  {"token", gameToken},
                  {"kavoAppId", kavoAppId},
                  {"kavoToken", kavoToken}});
}

std::string ZGameCenter::GetShareUrl() {
  const State& s = S();
  // Until Init has set an app config, all four values are passed as empty strings.
  const ZGameConfig* app = s.appConfig.get();
  return PageUrl(BaseUrl(), "/share",
                 {{"appId", app ? app->AppID() : ""},
                  {"udid", app ? app->UDID() : ""},
                  {"pkgType", app ? app->PkgType() : ""},
                  {"pkgVersion", app ? app->PkgVersion() : ""}});
}

// The list lives outside State, which is why replacing the state in Configure does not lose
// subscribers.
Multicast<const JObjectPtr&>& ZGameCenter::OnConfigInited() {
  static Multicast<const JObjectPtr&> onConfigInited;
  return onConfigInited;
}
JObjectPtr ZGameCenter::Config() {
  return S().config;
}
const ZGameConfig* ZGameCenter::AppConfig() {
  return S().appConfig.get();
}
std::optional<std::string> ZGameCenter::CurUid() {
  return S().curUid;
}
const std::string& ZGameCenter::SessionID() {
  return S().sessionID;
}
int ZGameCenter::HeartbeatInterval() {
  return S().hbInterval;
}

void ZGameCenter::PollRequests() {
  if (S().http) S().http->Update();
}

bool ZGameCenter::SendLogs() {
  State& s = S();
  if (!s.log || !s.http) return false;  // the log stays whole until there is a transport
  // From here on the log holds new records back as pending, so every path must end in
  // CancelUpload, UploadFailed or UploadDone; otherwise no further upload could begin.
  std::optional<ZGameEventLog::Batch> batch = s.log->BeginUpload();
  if (!batch) return false;
  JObjectPtr body = JObject::New();
  body->Add("logs", batch->logs);
  body->Add("time", Now());
  // The app and device details go along only when the batch opens a session. Other batches are
  // sent without them, and so do not need an app id.
  bool hasOpen = false;
  for (const JTokenPtr& record : batch->logs) {
    const JTokenPtr type = (*record)["type"];
    if (type->IsString() && type->AsString() == "open") hasOpen = true;
  }
  if (hasOpen) {
    const std::string appId = s.appConfig ? s.appConfig->AppID() : std::string();
    if (appId.empty()) {
      rt::Log::Error("[ZGameCenter] Report failed: AppID is null");
      // Nothing has been logged since BeginUpload, so clearing the mark is enough; the batch stays
      // in its file for a later try.
      s.log->CancelUpload();
      return false;
    }
    body->Add("appId", appId);
    body->Add("pkgType", s.appConfig->PkgType());
    body->Add("pkgVersion", s.appConfig->PkgVersion());
    body->Add("udid", s.appConfig->UDID());
    body->Add("info", s.appConfig->DeviceInfo());
  }
  RequestAPI(
      "Report.Upload", body,
      [sent = *batch](const std::optional<std::string>& linkError,
                      const std::optional<std::string>& serviceError, const JTokenPtr& result) {
        State& st = S();
        // Only a link error keeps the batch for another try. A service error, including a reply
        // that is not a JSON object, goes on to UploadDone, which removes the batch.
        if (linkError) {
          rt::Log::Warning("[ZGameCenter] Report failed: " + *linkError);
          st.log->UploadFailed();
          return;
        }
        if (serviceError) rt::Log::Warning("[ZGameCenter] Report error: " + *serviceError);
        st.log->UploadDone(sent);
        if (!result || !result->IsObject()) return;
        // A missing "hbTime" reads as 0, which stops the heartbeat. The file is rewritten only
        // when the value changes.
        const int interval = (*result)["hbTime"]->OptInt(0);
        if (interval != st.hbInterval) {
          st.hbInterval = interval;
          st.SaveParam();
        }
        const JTokenPtr config = (*result)["config"];
        if (config->IsObject()) {
          st.config = config->AsObject();
          st.files->Write(PATH_CONFIG, st.config->ToString());
        }
        // Subscribers are told after each object result, even when it carried no new
        // configuration.
        OnConfigInited().Invoke(st.config);
      });
  return true;
}

void ZGameCenter::SendAlive() {
  JObjectPtr params = JObject::New();
  params->Add("sessionId", S().sessionID);
  RequestAPI("Report.Alive", params, nullptr);
}

void ZGameCenter::SaveSession() {
  const State& s = S();
  if (s.files) s.WriteSession(Now());
}

// Passing the current config makes Init skip the files already loaded. The alive time that
// SaveSession last wrote then decides whether the session goes on.
void ZGameCenter::ResumeFromPause() {
  Init(S().appConfig);
}

void ZGameCenter::StoreAliveTime() {
  StoreOldAliveTime(Now());
}

}  // namespace xq
