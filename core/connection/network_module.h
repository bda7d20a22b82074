#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/base_module.h"
#include "core/client/client_event.h"
#include "core/rpc/rpc_resp.h"
#include "framework/json/jtoken.h"
#include "runtime/core/task.h"

namespace xq {

class WsClient;
class WsClientComponent;

// The client module for the game server: it owns the link, logs in every time the link opens,
// keeps the token for reconnection, hands the login reply to the modules that keep the
// player's state, runs the feature queries and announces the login with EvtConnect. Every
// feature request goes through Req.
class NetworkModule : public BaseModule {
 public:
  // Logged in (after the feature queries), link closed, the login step gave no login data.
  static const ClientEvent EvtConnect;
  static const ClientEvent EvtDisconnect;
  static const ClientEvent EvtLoginFail;

  // Unix seconds until which the player may not chat (the last login reply's); 0: none.
  static inline int64_t ForbidSpeak = 0;
  // The last successful login reply was the first of the run.
  static inline bool FirstLogin2 = false;

  static constexpr int ProtocolVersion = 2;

  // What the login reaches in the modules above this one, installed by whoever assembles
  // the client. A hook not installed does nothing (reads give nothing, steps go on at once).
  struct Hooks {
    // The login module's login data and its login step (`cb` gets none for no data).
    std::function<JObjectPtr()> getLoginData;
    std::function<void(JObjectPtr)> setLoginData;
    std::function<void(bool isAuto, std::function<void(JObjectPtr)> cb)> login;
    // The local player's id, sent with "User.Reconnect".
    std::function<int()> playerId;
    // The local player's logged-out flag.
    std::function<bool()> loggedOut;
    // The login reply applied to the modules up to the profile refresh, in module order.
    std::function<void(const JObjectPtr& result)> applyLogin;
    // The locally earned items merged into the server's; `done` gets the reply's success.
    std::function<void(std::function<void(bool ok)> done)> mergeLocalItems;
    // The local profile's balances attached again.
    std::function<void()> refreshProfile;
    // The local profile set from the reply's "id", "name", "avatar", "nScore", "rScore".
    std::function<void(const JObjectPtr& result)> setProfile;
    // The older version's account imported when one is pending.
    std::function<void()> mergeOldAccount;
    // The watch board, when shown, gives way to the lobby or the main menu.
    std::function<void()> leaveWatchBoard;
    // The screen stack goes back to the start screen's group.
    std::function<void()> backToStart;
  };
  static void InstallHooks(Hooks hooks);
  static const Hooks& hooks();

  NetworkModule();
  ~NetworkModule() override;
  std::string_view ModuleName() const override;

  // Adds the link to the client's object and sets it up from the configuration.
  void Init(const JsonLiteDB& db, std::function<void()> done) override;
  // The run's first connection.
  void Ready() override;
  void Destroy() override;

  // Sends a feature request. `block` shows the busy indicator until the reply. A failed reply
  // shows a tip (the server's text, or the offline or time-out text); `onDone` (may be none)
  // gets every reply. While not logged in nothing is sent: `onDone` gets, at once and without
  // a tip, a reply failed with "MOD_NETWORK_START_3" (link open) or "_4" (link closed).
  void Req(const std::string& action, JObjectPtr param, bool block, OnRPCResp onDone,
           bool allowRetry = false, bool autoCloseWaitTip = true);

  // Starts a login from the user interface.
  void LoginGame(bool autoVisitor);
  // A one-shot action for after the next successful login.
  void OnConnectedCallBack(std::function<void()> cb) { onConnect = std::move(cb); }
  // Waits a second; when not logged in then, starts a login and completes once one succeeds.
  rt::Task<bool> ConnectAsync();
  // Forgets the token, closes the link without reconnecting and goes back to the start screen.
  void OnLogout();
  // The last step of every successful login: puts the screens in order for the desk the server
  // still holds for the player (the reply's "desk", "stallId", "stallDeskId"), or for none.
  void DoReconnectResume(const JObjectPtr& result);

  // Null before Init and after Destroy.
  WsClient* Ws = nullptr;
  bool IsLogin = false;
  std::optional<std::string> Token;
  bool ReConnect = false;
  std::function<void()> onConnect;
  // Completed by the next successful login; faulted by a refused one.
  std::optional<rt::TaskSource<bool>> Source;

 private:
  void OnConnected();
  void OnClosed();
  void OnServerKill(const std::string& reason);
  // Sends the first matching login form, past the queue.
  void Login();
  JObjectPtr LoginParams(std::string_view form) const;

  void OnLoginAsync(const RPCResp& resp);
  void HandleLoginReply(const RPCResp& resp);
  void Refuse(const std::string& why);
  void AfterLocalItems(const JObjectPtr& result, bool merged);
  void FinishLogin(const JObjectPtr& result);
  rt::Task<> QueryAndAnnounce(JObjectPtr result);
  void FailSource(std::exception_ptr error);

  WsClientComponent* component_ = nullptr;
  bool isInLogin = false;
};

}  // namespace xq
