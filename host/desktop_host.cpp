/*
 * Stands in for the host app on a desktop: two classes registered with the host bridge give out
 * function names and the host object, whose Call looks a name up in the function table and acts by
 * its kind. A caller turns numbers into names with getFunc, takes the object from ins and hands
 * over its callback proxy with setCallback; answers that go out before then are journaled but not
 * delivered. Callback answers and events pass through one HostWorker queue, and scripted answers
 * take the place of the defaults.
 */
#include "host/desktop_host.h"

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "host/host_answers.h"
#include "host/host_functions.h"
#include "host/host_journal.h"
#include "host/host_script.h"
#include "host/host_worker.h"
#include "host/page_opener.h"
#include "host/pay_sandbox.h"
#include "runtime/core/application.h"
#include "runtime/core/device_id.h"
#include "runtime/core/host_bridge.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"

namespace xq {
namespace {

constexpr const char* kNativeClass = "DesktopNative";
constexpr const char* kCallbackInterface = "DesktopCallback";

// Only an int32_t first argument counts: 2 gives the native class name, 3 the callback interface
// name, and anything else an empty string.
std::string GetV(const rt::HostArgs& args) {
  const auto* which = args.empty() ? nullptr : std::get_if<int32_t>(&args.front());
  if (which && *which == 2) return kNativeClass;
  if (which && *which == 3) return kCallbackInterface;
  return {};
}

[[noreturn]] void NoMethod(std::string_view method) {
  throw std::invalid_argument("DesktopHost: no method " + std::string(method));
}

// The callback ids among the arguments, in order.
std::vector<int32_t> CallbackIds(const rt::HostArgs& args) {
  // Every int32_t counts as an id wherever it stands: text, 7, text, 8 gives [7, 8]. Numbers held
  // as int64_t or double are passed over.
  std::vector<int32_t> ids;
  for (const rt::HostValue& arg : args) {
    if (const auto* id = std::get_if<int32_t>(&arg)) ids.push_back(*id);
  }
  return ids;
}

}  // namespace

// The host object itself. A caller that got it from "ins" may keep it longer than the DesktopHost
// lives; after Stop its calls are still journaled, but nothing more is sent.
class DesktopHost::Impl : public rt::HostObject {
 public:
  Impl(DesktopHostOptions options, HostScript script)
      : options_(std::move(options)),
        script_(std::move(script)),
        deviceId_(rt::LoadOrCreateDeviceId(options_.dataFolder / "host" / "device_id")),
        journal_(options_.journalFile) {
    if (script_.openPages) options_.openPages = *script_.openPages;
    if (script_.reviewUrl) options_.reviewUrl = script_.reviewUrl;
    if (script_.userCenterUrl) options_.userCenterUrl = script_.userCenterUrl;
    // Read before the default clock is filled in, since options_.clock is set either way
    // afterwards. The worker sleeps a full wait on the steady clock but polls a supplied one.
    const bool steady = !options_.clock;
    if (steady) {
      options_.clock = [start = std::chrono::steady_clock::now()] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      };
    }
    worker_ = std::make_unique<HostWorker>(options_.clock, steady);
  }

  const std::string& deviceId() const { return deviceId_; }
  const HostJournal& journal() const { return journal_; }
  const std::string& identifier() const { return options_.identifier; }
  HostWorker* worker() { return worker_.get(); }
  // Waits for an action in progress to end; actions still queued are dropped.
  void Stop() { worker_.reset(); }

  // An unmapped function looks like an unknown number: 13 gives "order", or empty text when the
  // script unmaps it. Only this lookup hides it; Call still accepts the name.
  std::string GetFunc(int32_t number) const {
    const HostFunc* func = FindHostFunc(number);
    if (!func || script_.unmap.contains(func->name)) return {};
    return std::string(func->name);
  }

  rt::HostValue Call(std::string_view method, const rt::HostArgs& args) override {
    const HostFunc* func = FindHostFunc(method);
    // Number 0 is "ins", a static method of the native class, so the object itself refuses it.
    if (!func || func->number == 0) NoMethod(method);
    JournalCall(func->name, args);
    const auto scripted = script_.answers.find(func->name);
    const ScriptedFunc* answers = scripted == script_.answers.end() ? nullptr : &scripted->second;
    switch (func->kind) {
      case HostFuncKind::Setup:
        TakeProxy(args);
        return {};
      case HostFuncKind::Text:
      case HostFuncKind::JsonText:
        // The script reader fills `answer` for every kind but Setup, Plain and Advert, so the
        // Text, Bool and Callback cases read it unchecked.
        if (answers) return answers->answer->content;
        return DefaultDirectResult(*func, deviceId_);
      case HostFuncKind::Bool:
        if (answers) return answers->answer->value->AsBool();
        return DefaultDirectResult(*func, deviceId_);
      case HostFuncKind::Callback: {
        const std::vector<int32_t> ids = CallbackIds(args);
        // With no id among the arguments the answer is still sent and journaled, under id -1.
        const int32_t id = ids.empty() ? -1 : ids.front();
        const JObjectPtr payData = func->name == "order" ? FirstObject(args) : nullptr;
        if (answers) {
          Answer(id, *answers->answer, payData);
        } else {
          SendCallback(id, DefaultCallbackAnswer(*func, args, deviceId_), 0, payData);
        }
        return {};
      }
      case HostFuncKind::Advert:
        AnswerAdvert(*func, CallbackIds(args), answers);
        return {};
      case HostFuncKind::Plain:
        Act(func->name, args);
        return {};
    }
    return {};
  }

  // The event is stamped and journaled when the worker runs it, not when it is raised, and is
  // journaled even if no proxy is set.
  void SendEvent(std::string name, std::string content) {
    Schedule(0, [this, name = std::move(name), content = std::move(content)] {
      const JObjectPtr entry = Stamped();
      entry->Add("event", name);
      entry->Add("content", content);
      journal_.Add(entry);
      if (const auto proxy = Proxy()) proxy->onEvent(name, content);
    });
  }

 private:
  JObjectPtr Stamped() const {
    const JObjectPtr entry = JObject::New();
    entry->Add("t", options_.clock());
    return entry;
  }

  void JournalCall(std::string_view name, const rt::HostArgs& args) {
    const JObjectPtr entry = Stamped();
    entry->Add("call", name);
    const JArrayPtr list = JArray::New();
    for (const rt::HostValue& arg : args) list->Add(JournalValue(arg));
    entry->Add("args", list);
    journal_.Add(entry);
  }

  // A wrong argument is logged and leaves the earlier proxy in place; a right one also serves
  // answers already queued but not yet sent.
  void TakeProxy(const rt::HostArgs& args) {
    const auto* proxy =
        args.empty() ? nullptr : std::get_if<std::shared_ptr<rt::HostCallbackProxy>>(&args.front());
    if (!proxy || !*proxy || (*proxy)->interfaceName() != kCallbackInterface) {
      rt::Log::Error(std::string("DesktopHost: setCallback needs a ") + kCallbackInterface +
                     " proxy");
      return;
    }
    std::lock_guard lock(proxyMutex_);
    proxy_ = *proxy;
  }

  // Gives a copy taken under the lock, so the proxy is called with the mutex free and stays alive
  // through the call even if setCallback replaces it meanwhile.
  std::shared_ptr<rt::HostCallbackProxy> Proxy() {
    std::lock_guard lock(proxyMutex_);
    return proxy_;
  }

  void Schedule(double delay, std::function<void()> action) {
    // The delay becomes an absolute due time: at 10 seconds, a delay of 2 is due at 12. Without a
    // worker the action is dropped.
    if (worker_) worker_->Schedule(worker_->Now() + delay, std::move(action));
  }

  // `payData`: the order this answers, reported to its game center first when paid.
  void SendCallback(int32_t id, std::string content, double delay, JObjectPtr payData = nullptr) {
    Schedule(delay, [this, id, content = std::move(content), payData = std::move(payData)] {
      if (payData) {
        if (const auto report = PaidReportFor(payData, content)) SendPaidReport(*report);
      }
      const JObjectPtr entry = Stamped();
      entry->Add("callback", id);
      entry->Add("content", content);
      journal_.Add(entry);
      if (const auto proxy = Proxy()) {
        proxy->onCallback(id, content);
      } else {
        rt::Log::Warning("DesktopHost: no callback proxy; an answer is dropped");
      }
    });
  }

  // One scripted answer becomes no send, one or two. `never` is tested first, so it wins when
  // `twice` is set as well.
  void Answer(int32_t id, const HostAnswer& answer, const JObjectPtr& payData = nullptr) {
    if (answer.never) return;
    SendCallback(id, answer.content, answer.delay, payData);
    if (answer.twice) SendCallback(id, answer.content, answer.delay, payData);
  }

  void AnswerAdvert(const HostFunc& func, const std::vector<int32_t>& ids,
                    const ScriptedFunc* answers) {
    // The first id is the start callback and the second the finish; a missing one becomes -1.
    const int32_t start = ids.size() > 0 ? ids[0] : -1;
    const int32_t finish = ids.size() > 1 ? ids[1] : -1;
    const AdvertDefaults defaults = DefaultAdvertAnswers(func);
    if (answers && answers->start) {
      Answer(start, *answers->start);
    } else {
      SendCallback(start, defaults.start, 0);
    }
    // Settled apart from the start, so a script may replace just one of the two. A scripted finish
    // is sent even where the defaults have none.
    if (answers && answers->finish) {
      Answer(finish, *answers->finish);
    } else if (defaults.finish) {
      SendCallback(finish, *defaults.finish, defaults.finishDelay);
    }
  }

  // Gives some Plain functions an effect beyond the journal; other names fall through. Runs on the
  // caller's thread, except that logout only queues its event.
  void Act(std::string_view name, const rt::HostArgs& args) {
    if (name == "logout") {
      SendEvent("User.Logout", "{}");
    } else if (name == "quit") {
      if (rt::World::Current()) rt::Application::Quit();
    } else if (name == "openWebView") {
      OpenPage(args.empty() ? std::string() : rt::HostText(args.front()));
    } else if (name == "review") {
      if (options_.reviewUrl) OpenPage(*options_.reviewUrl);
    } else if (name == "openUserCenter") {
      if (options_.userCenterUrl) OpenPage(*options_.userCenterUrl);
    }
  }

  // With pages switched off the request is dropped silently. The address is checked before an
  // opener is picked, so a supplied openPage is held to the same rule.
  void OpenPage(const std::string& url) {
    if (!options_.openPages) return;
    if (!IsWebUrl(url)) {
      rt::Log::Warning("DesktopHost: refused to open a page that is not an http or https address");
      return;
    }
    if (options_.openPage) {
      options_.openPage(url);
    } else {
      OpenWithXdgOpen(url);
    }
  }

  DesktopHostOptions options_;
  const HostScript script_;
  const std::string deviceId_;
  HostJournal journal_;
  std::mutex proxyMutex_;
  std::shared_ptr<rt::HostCallbackProxy> proxy_;
  std::unique_ptr<HostWorker> worker_;  // last: its thread stops before the rest goes
};

namespace {

class NativeClass final : public rt::HostClass {
 public:
  explicit NativeClass(std::shared_ptr<DesktopHost::Impl> impl) : impl_(std::move(impl)) {}
  rt::HostValue CallStatic(std::string_view method, const rt::HostArgs& args) override {
    if (method == "getFunc") {
      const auto* number = args.empty() ? nullptr : std::get_if<int32_t>(&args.front());
      return number ? impl_->GetFunc(*number) : std::string();
    }
    if (method == "getV") return GetV(args);
    if (method == "ins") {
      return std::static_pointer_cast<rt::HostObject>(impl_);
    }
    NoMethod(method);
  }

 private:
  std::shared_ptr<DesktopHost::Impl> impl_;
};

class ActivityClass final : public rt::HostClass {
 public:
  rt::HostValue CallStatic(std::string_view method, const rt::HostArgs& args) override {
    if (method == "loadAll") return {};
    if (method == "getV") return GetV(args);
    NoMethod(method);
  }
};

// Registering and unregistering both build the name here, so they agree: "xiangqi" gives
// "xiangqi.AppActivity".
std::string ActivityName(const std::string& identifier) {
  return identifier + ".AppActivity";
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostOptions options) {
  // Loaded before options is moved from, and before a worker or a bridge entry exists, so a script
  // that throws leaves neither behind.
  HostScript script = options.scriptFile ? HostScript::Load(*options.scriptFile) : HostScript{};
  impl_ = std::make_shared<Impl>(std::move(options), std::move(script));
  nativeClass_ = std::make_shared<NativeClass>(impl_);
  activityClass_ = std::make_shared<ActivityClass>();
  rt::HostBridge::Register(kNativeClass, nativeClass_);
  rt::HostBridge::Register(ActivityName(impl_->identifier()), activityClass_);
}

DesktopHost::~DesktopHost() {
  // The host leaves the bridge first, then its thread stops. Stop is called outright because a
  // holder of the host object can keep impl_ alive after this.
  rt::HostBridge::Unregister(ActivityName(impl_->identifier()), activityClass_.get());
  rt::HostBridge::Unregister(kNativeClass, nativeClass_.get());
  impl_->Stop();
}

void DesktopHost::RaiseEvent(std::string name, std::string content) {
  impl_->SendEvent(std::move(name), std::move(content));
}

void DesktopHost::WaitIdle() {
  if (HostWorker* worker = impl_->worker()) worker->WaitIdle();
}

std::vector<JObjectPtr> DesktopHost::Journal() const {
  return impl_->journal().Entries();
}

const std::string& DesktopHost::DeviceId() const {
  return impl_->deviceId();
}

}  // namespace xq
