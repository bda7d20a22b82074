/*
 * Carries the client's requests to the host app and the host's answers back. A request's name
 * becomes a number, the host turns the number into a method name, and that method is called with
 * arguments built at the last moment. Callbacks cross as integer ids given out by nativeDelegate_,
 * so Init must create the delegate before a request with a callback is made. The host is looked
 * for on demand and kept once found; until then each request tries again. The public wrappers
 * mainly fix a function name and the order of its arguments.
 */
#include "core/native/native_module.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/client/client.h"
#include "core/client/client_config.h"
#include "core/client/defines.h"
#include "core/native/android_delegate.h"
#include "core/native/native_back_press.h"
#include "core/native/native_funcs.h"
#include "core/native/report_map.h"
#include "framework/storage/player_prefs_aes.h"
#include "runtime/core/application.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

constexpr std::string_view kZeroId = "00000000-0000-0000-0000-000000000000";

// A null object becomes "{}", so the host receives JSON text even when the caller has nothing to
// pass.
std::string TextOf(const JObjectPtr& object) {
  return object ? object->ToString() : "{}";
}

}  // namespace

// The host's classes and object, found on the first call and kept.
struct NativeModule::Host {
  std::shared_ptr<rt::HostClass> nativeClass;
  std::shared_ptr<rt::HostObject> ins;
  std::string callbackInterface;
};

// Constructor and destructor are defined here because unique_ptr<Host> needs the complete Host
// type, which the header only declares.
NativeModule::NativeModule() = default;
NativeModule::~NativeModule() = default;

void NativeModule::Init(const JsonLiteDB& /*db*/, std::function<void()> done) {
  Client* client = Client::Ins();
  if (!client) throw std::logic_error("NativeModule: started without a client object");
  // Comes first: RegisterEvent throws without the delegate, and Wrap would send -1 instead of a
  // callback id.
  nativeDelegate_ = std::make_unique<NativeDelegate>(*client);
  RegisterEvent(std::string(Defines::ConfigUpdateEvent), [](const JObjectPtr& config) {
    if (Client* c = Client::Ins()) c->Config->UpdateThirdConfig(config);
  });
  client->gameObject()->AddComponent<NativeBackPress>();
  if (!FindHost()) {
    rt::Log::Error("NativeModule: no host app is installed; start-up goes on without its answer");
    ApplyInitAnswer(nullptr);
    done();
    return;
  }
  // The callback proxy goes over before "init" is asked, so the host has been given it by the time
  // it answers.
  Call("setCallback", [this] {
    return rt::HostArgs{std::make_shared<AndroidDelegate>(host_->callbackInterface)};
  });
  // The builder moves `done` out and so can serve only once; this works because Call runs a
  // builder at most once.
  Call("init", [this, done = std::move(done)]() mutable {
    return rt::HostArgs{Wrap([this, done = std::move(done)](const JObjectPtr& answer) {
      ApplyInitAnswer(answer);
      done();
    })};
  });
}

// An answer that is not an object counts as {}; a "Config" that is not an object merges
// nothing, a "LoginData" that is not an object is none.
void NativeModule::ApplyInitAnswer(const JObjectPtr& answer) {
  const JObjectPtr config = answer ? (*answer)["Config"]->GetObject() : nullptr;
  // UpdateNativeConfig gets an empty object in place of a missing "Config", never null; this also
  // covers the start without a host.
  if (Client* c = Client::Ins()) c->Config->UpdateNativeConfig(config ? config : JObject::New());
  loginData_ = answer ? (*answer)["LoginData"]->GetObject() : nullptr;
}

// The exchange empties the field as it hands the data over, so a second call gives null until
// another init answer is applied.
JObjectPtr NativeModule::TakeLoginData() {
  return std::exchange(loginData_, nullptr);
}

NativeListenerHandle NativeModule::RegisterEvent(std::string evt, NativeCallback cb) {
  if (!nativeDelegate_) throw std::logic_error("NativeModule: not started");
  return nativeDelegate_->RegisterEvent(std::move(evt), std::move(cb));
}

void NativeModule::RemoveEvent(const std::string& evt, NativeListenerHandle handle) {
  if (nativeDelegate_) nativeDelegate_->RemoveEvent(evt, handle);
}

void NativeModule::OnEvent(std::string evt, std::string content) {
  AndroidDelegate::PostEvent(std::move(evt), std::move(content));
}

// Starts from the class named by the application's identifier plus ".AppActivity": for
// com.example.game that is com.example.game.AppActivity. That class gives the name of the native
// class, which in turn answers for the rest. host_ is set only at the very end, so a false return
// or a throw on the way leaves no half-filled Host, and the next call starts over.
bool NativeModule::FindHost() {
  if (host_) return true;
  const auto activity = rt::HostBridge::FindClass(rt::Application::identifier() + ".AppActivity");
  if (!activity) return false;
  activity->CallStatic("loadAll", {});
  auto nativeClass =
      rt::HostBridge::FindClass(rt::HostText(activity->CallStatic("getV", {int32_t{2}})));
  if (!nativeClass) return false;
  auto host = std::make_unique<Host>();
  host->nativeClass = nativeClass;
  host->callbackInterface = rt::HostText(nativeClass->CallStatic("getV", {int32_t{3}}));
  // Asks getFunc directly for number 0, the "ins" entry: GetFunc would call FindHost again while
  // host_ is still empty.
  const std::string insMethod = rt::HostText(nativeClass->CallStatic("getFunc", {int32_t{0}}));
  if (insMethod.empty()) throw std::runtime_error("NativeFunc ins not found");
  const rt::HostValue ins = nativeClass->CallStatic(insMethod, {});
  const auto* object = std::get_if<std::shared_ptr<rt::HostObject>>(&ins);
  if (!object || !*object) return false;
  host->ins = *object;
  host_ = std::move(host);
  return true;
}

int NativeModule::FuncNumber(std::string_view name) {
  const std::optional<int> number = NativeFuncId(name);
  if (!number) throw std::runtime_error("NativeFunc " + std::string(name) + " not found in dict");
  return *number;
}

// For "login" the table gives 11, and the host's getFunc(11) gives the method name. The host is
// asked on each call; nothing is cached here.
std::string NativeModule::GetFunc(std::string_view name) {
  const int number = FuncNumber(name);
  if (!FindHost()) throw std::runtime_error("NativeFunc " + std::string(name) + ": no host app");
  std::string method = rt::HostText(host_->nativeClass->CallStatic("getFunc", {int32_t{number}}));
  if (method.empty()) throw std::runtime_error("NativeFunc " + std::string(name) + " not found");
  return method;
}

rt::HostValue NativeModule::Call(std::string_view name,
                                 const std::function<rt::HostArgs()>& makeArgs) {
  // Looked up before the host, so a name missing from the table throws even where no host exists.
  const int number = FuncNumber(name);
  if (!FindHost()) {
    rt::Log::Error("NativeModule: no host app; " + std::string(name) + " not sent");
    return {};
  }
  // The method is resolved before the arguments are built: if GetFunc throws, no callback has been
  // wrapped yet.
  const std::string method = GetFunc(name);
  const rt::HostArgs args = makeArgs ? makeArgs() : rt::HostArgs{};
  // Number 0 is "ins", a static method of the native class that yields the object; the other
  // functions are called on that object.
  if (number == 0) return host_->nativeClass->CallStatic(method, args);
  return host_->ins->Call(method, args);
}

void NativeModule::ShowAdvert(std::string_view name, const std::string& placement,
                              NativeCallback start, NativeCallback finish) {
  // Capturing by reference works because Call runs the builder before it returns. The braces
  // evaluate left to right, so the start callback gets its id before the finish callback.
  Call(name, [&] {
    return rt::HostArgs{placement, Wrap(std::move(start)), Wrap(std::move(finish))};
  });
}

// Gives -1 in place of an id when Init has not created the delegate; `cb` is then not kept.
int32_t NativeModule::Wrap(NativeCallback cb) {
  return nativeDelegate_ ? nativeDelegate_->WrapCallback(std::move(cb)) : -1;
}

std::string NativeModule::GetDeviceID() {
  if (!deviceID_.empty()) return deviceID_;
  const std::string stored = PlayerPrefsAES::GetString(Defines::SettingUDID, "").value_or("");
  // A stored id wins over whatever the host would report now, so the id stays the same between
  // runs.
  if (!stored.empty()) return deviceID_ = stored;
  std::string id = rt::HostText(Call("getDeviceID"));
  // Every blank goes, inner ones too: "ab 12" becomes "ab12". This comes before the tests, so an
  // id of blanks alone counts as empty.
  std::erase(id, ' ');
  if (id.empty() || id == kZeroId) id = rt::Application::deviceUniqueIdentifier();
  // A failed store is only logged. The id is still kept in deviceID_, so later calls in this run
  // agree, while the next run works it out again.
  try {
    PlayerPrefsAES::SetString(Defines::SettingUDID, id);
  } catch (const std::exception&) {
    rt::Log::Warning("NativeModule: the device id could not be stored; it is kept for this run");
  }
  return deviceID_ = id;
}

void NativeModule::ReportEvent(const std::string& actionId, const JObjectPtr& parameters) {
  Call("reportEvent", [&] { return rt::HostArgs{actionId, ToReportMap(parameters)}; });
}

std::string NativeModule::GetChannelName() {
  return rt::HostText(Call("getChannelName"));
}

std::string NativeModule::GetPkgType() {
  return rt::HostText(Call("getPkgType"));
}

JObjectPtr NativeModule::GetDeviceInfo() {
  return JObject::OptParse(rt::HostText(Call("getDeviceInfo")));
}

// Without a host `cb` is dropped and does not run; the same holds for the other wrappers that pass
// callbacks through Call.
void NativeModule::Login(const JObjectPtr& ext, NativeCallback cb) {
  Call("login", [&] { return rt::HostArgs{TextOf(ext), Wrap(std::move(cb))}; });
}

void NativeModule::Logout() {
  Call("logout");
}

void NativeModule::Order(const JObjectPtr& info, NativeCallback cb) {
  Call("order", [&] { return rt::HostArgs{TextOf(info), Wrap(std::move(cb))}; });
}

void NativeModule::Restore(const JObjectPtr& info, NativeCallback cb) {
  Call("restore", [&] { return rt::HostArgs{TextOf(info), Wrap(std::move(cb))}; });
}

void NativeModule::OpenUserCenter() {
  Call("openUserCenter");
}

void NativeModule::Quit() {
  Call("quit");
}

void NativeModule::OpenNativeView(const std::string& url) {
  Call("openWebView", [&] { return rt::HostArgs{url}; });
}

void NativeModule::Review() {
  Call("review");
}

void NativeModule::MoreGame() {
  Call("moreGame");
}

void NativeModule::InitAds() {
  Call("initAds");
}

bool NativeModule::IsVideoAdsReady(const std::string& placement) {
  const rt::HostValue ready = Call("isVideoAdsReady", [&] { return rt::HostArgs{placement}; });
  // Only a bool that is true counts as ready; the empty value given without a host, or an answer
  // of another type, means not ready.
  const bool* value = std::get_if<bool>(&ready);
  return value && *value;
}

void NativeModule::ShowVideoAds(const std::string& placement, NativeCallback start,
                                NativeCallback finish) {
  ShowAdvert("showVideoAds", placement, std::move(start), std::move(finish));
}

void NativeModule::ShowInterAds(const std::string& placement, NativeCallback start,
                                NativeCallback finish) {
  ShowAdvert("showInterAds", placement, std::move(start), std::move(finish));
}

void NativeModule::ShowBannerAds(const std::string& placement, NativeCallback start,
                                 NativeCallback finish) {
  ShowAdvert("showBannerAds", placement, std::move(start), std::move(finish));
}

void NativeModule::HideBannerAds() {
  Call("hideBannerAds");
}

void NativeModule::ShowNativeAds(const std::string& placement, const std::string& info) {
  Call("showNativeAds", [&] { return rt::HostArgs{placement, info}; });
}

void NativeModule::HideNativeAds() {
  Call("hideNativeAds");
}

void NativeModule::ShowFloatAds(const std::string& placement, const std::string& info) {
  Call("showFloatAds", [&] { return rt::HostArgs{placement, info}; });
}

void NativeModule::HideFloatAds() {
  Call("hideFloatAds");
}

void NativeModule::InitLeaderboard() {
  Call("initLeaderboard");
}

void NativeModule::ShowLeaderboard(const std::string& id) {
  Call("showLeaderboard", [&] { return rt::HostArgs{id}; });
}

void NativeModule::ReportLeaderboard(const std::string& id, int64_t score) {
  // The score crosses as decimal text, 1500 as "1500", unlike the numbers in Vibrator and
  // LocalNotification.
  Call("reportLeaderboard", [&] { return rt::HostArgs{id, std::to_string(score)}; });
}

void NativeModule::Share(const std::string& text, const std::string& imagePath,
                         const std::string& url) {
  Call("share", [&] { return rt::HostArgs{text, imagePath, url}; });
}

void NativeModule::Vibrator(int32_t duration, int32_t amplitude) {
  Call("vibrator", [&] { return rt::HostArgs{duration, amplitude}; });
}

bool NativeModule::Succeeded(const JObjectPtr& answer) {
  // A null answer stops at the first test; a "Status" that yields no bool counts as false.
  return answer && answer["Status"]->GetBool().value_or(false);
}

void NativeModule::ConnectSNS(const std::string& snsName, NativeCallback cb) {
  Call("connectSNS", [&] { return rt::HostArgs{snsName, Wrap(std::move(cb))}; });
}

void NativeModule::LocalNotification(const std::string& title, const std::string& message,
                                     int64_t time, bool isRepeatDay) {
  Call("localNotification", [&] { return rt::HostArgs{title, message, time, isRepeatDay}; });
}

void NativeModule::CleanNotification() {
  Call("cleanNotification");
}

void NativeModule::UpdatePrice(const JObjectPtr& info) {
  Call("updatePrice", [&] { return rt::HostArgs{TextOf(info)}; });
}

void NativeModule::Home() {
  Call("home");
}

void NativeModule::CheckSubscription(const JObjectPtr& info, NativeCallback cb) {
  Call("checkSubscription", [&] { return rt::HostArgs{TextOf(info), Wrap(std::move(cb))}; });
}

void NativeModule::ShowBoxAds(const std::string& placement, const std::string& info) {
  Call("showBoxAds", [&] { return rt::HostArgs{placement, info}; });
}

void NativeModule::HideBoxAds() {
  Call("hideBoxAds");
}

void NativeModule::CameraScan(NativeCallback cb) {
  Call("cameraScan", [&] { return rt::HostArgs{Wrap(std::move(cb))}; });
}

void NativeModule::SavePhoto(NativeCallback cb, const std::string& fileName,
                             const rt::HostBytes& image) {
  // Here the callback id comes first, before the other arguments, unlike in the cloud archive
  // calls.
  Call("savePhoto", [&] { return rt::HostArgs{Wrap(std::move(cb)), fileName, image}; });
}

void NativeModule::CheckCloudArchive(const std::string& fileName, NativeCallback cb) {
  Call("checkCloudArchive", [&] { return rt::HostArgs{fileName, Wrap(std::move(cb))}; });
}

void NativeModule::UploadCloudArchive(const std::string& fileName, NativeCallback cb) {
  Call("uploadCloudArchive", [&] { return rt::HostArgs{fileName, Wrap(std::move(cb))}; });
}

void NativeModule::DownloadCloudArchive(const std::string& fileName, NativeCallback cb) {
  Call("downloadCloudArchive", [&] { return rt::HostArgs{fileName, Wrap(std::move(cb))}; });
}

void NativeModule::UpdateAdsConfig(const JObjectPtr& info) {
  Call("updateAdsConfig", [&] { return rt::HostArgs{TextOf(info)}; });
}

void NativeModule::QueryAuthInfo(const std::string& bizId, const std::string& uid) {
  Call("queryAuthInfo", [&] { return rt::HostArgs{bizId, uid}; });
}

void NativeModule::FetchAppLinkData(NativeCallback onDone) {
  Call("fetchAppLinkData", [&] { return rt::HostArgs{Wrap(std::move(onDone))}; });
}

void NativeModule::RequestTracking(const NativeCallback& cb) {
  if (!cb) return;
  // `cb` runs before this method returns, with a fresh object that Succeeded reads as true.
  const JObjectPtr answer = JObject::New();
  answer->Add("Status", true);
  cb(answer);
}

}  // namespace xq
