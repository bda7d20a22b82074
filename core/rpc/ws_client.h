#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/rpc/rpc_req.h"
#include "core/rpc/rpc_resp.h"
#include "core/rpc/rpc_router.h"
#include "core/rpc/socket_events.h"
#include "core/rpc/web_socket.h"
#include "core/rpc/ws_config.h"
#include "framework/json/jtoken.h"

namespace xq {

// The client's one connection to the game server: JSON frames over a WebSocket, requests
// matched to their answers, the server's pings and requests answered, keep-alive pings, request
// time-outs, a heartbeat, a bound on the bytes waiting to be sent and a reconnect schedule.
//
// Everything runs on the main thread. The socket's callbacks arrive on its own thread and are
// only queued; Update(), called once per frame, runs them and then does the timed work. A
// queued event of a socket that is no longer the current one is dropped.
class WsClient {
 public:
  // Milliseconds since the application started.
  using Clock = std::function<int64_t()>;

  static constexpr const char* ERR_OFFLINE = "与服务器的连接已断开";
  static constexpr const char* ERR_TIMEOUT = "请求超时";

  WsClient(IWebSocketFactory& factory, Clock clock);
  // Closes the socket without running OnClosed.
  ~WsClient();
  WsClient(const WsClient&) = delete;
  WsClient& operator=(const WsClient&) = delete;

  // Settings.
  std::string URL;  // an absolute "ws://" or "wss://" address
  // When both are set, every frame travels AES-enciphered as Base64 text.
  std::string EncryptKey;
  std::string EncryptIV;
  bool AutoReconnect = false;  // reconnect on the schedule after the socket closes by itself
  bool AutoPing = false;
  bool WriteLog = false;  // log frames and link events (credentials masked)
  WsConfig Config;

  // Outputs.
  RPCRouter Router;
  std::function<void()> OnConnected;
  std::function<void()> OnClosed;  // also after a failed open and after Close()
  std::function<void(const std::string& reason)> OnServerKill;
  // Told when the link switches itself on or off, for whatever runs its frames.
  std::function<void(bool on)> OnSwitched;

  // The last measured round trip in milliseconds; -1 without an open socket, 0 right after
  // opening, and while a ping is unanswered the time since it was sent.
  int64_t Ping() const { return ping_; }
  bool IsConnected() const { return socket_ != nullptr && open_; }

  // Opens the socket unless one exists. A malformed URL is logged and switches the link off.
  void Connect();
  // Closes the socket without reconnecting, and cancels a scheduled reconnect.
  void Close();

  // Queues a request with the next ID and tries to send.
  void Req(const std::string& action, JObjectPtr param, OnRPCResp cb, bool allowRetry = false);
  void Push(const std::string& action, JObjectPtr param);
  // Sends at once, past the queue and past a request in flight (no retries). On a closed
  // link the receiver gets ERR_OFFLINE at once and a connect starts.
  void ReqNow(const std::string& action, JObjectPtr param, OnRPCResp cb);
  void PushNow(const std::string& action, JObjectPtr param);

  // The per-frame work; does nothing while the link is switched off.
  void Update();

  // Switching off cancels a scheduled connect, resets the attempt count and closes the socket.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);

 private:
  int64_t Now() const { return clock_(); }
  void Switch(bool on);
  static int64_t Millis(double seconds);

  RPCReqPtr MakeReq(const std::string& action, JObjectPtr param, OnRPCResp cb, bool allowRetry);
  void CheckToSend();
  void Send(const RPCReqPtr& req);
  void Fail(const RPCReqPtr& req, const char* error);
  void Complete(const RPCReqPtr& req, const RPCResp& resp);
  void WriteFrame(const JObjectPtr& frame);

  void RunEvents();
  void OnOpenStep();
  void OnMessageStep(const std::string& text);
  void OnCloseStep(bool reconnect);
  void Dispatch(const JObjectPtr& frame, bool isRequest);
  void OnAnswerFrame(const JObjectPtr& frame);
  void OnPongFrame(const JObjectPtr& frame);
  void OnKillFrame(const JObjectPtr& frame);
  void SendAnswer(uint64_t socket, const RPCResp& resp);
  void DiscountStall(int64_t now);
  void CheckTimeouts(int64_t now);
  void Redial(const std::string& why);
  void WarnIfPlainToRemote(std::string_view url);

  bool Encrypting() const { return !EncryptKey.empty() && !EncryptIV.empty(); }
  std::optional<std::string> Decipher(const std::string& text) const;

  IWebSocketFactory& factory_;
  Clock clock_;
  std::shared_ptr<SocketEventQueue> events_ = std::make_shared<SocketEventQueue>();
  std::deque<RPCReqPtr> reqQueue_;
  std::map<int, RPCReqPtr> sendingReq_;
  std::unique_ptr<IWebSocket> socket_;
  uint64_t socketNumber_ = 0;  // of the current socket; 0 without one
  uint64_t socketsMade_ = 0;
  bool open_ = false;
  bool backlogged_ = false;  // more than Config.MaxUnsentBytes wait to be written
  bool enabled_ = true;
  bool warnedPlainText_ = false;
  int nowReqID_ = 0;
  int connTry_ = 0;
  int64_t lastPing_ = 0;
  int64_t lastRecv_ = 0;
  int64_t lastUpdate_ = 0;  // of the last frame the link ran
  int64_t pendingPing_ = 0;
  int64_t ping_ = -1;
  std::optional<int64_t> connectAt_;  // a scheduled Connect
  // Answer senders held by handlers hold this weakly, so an answer after the link is gone is
  // dropped.
  std::shared_ptr<WsClient*> self_ = std::make_shared<WsClient*>(this);
};

}  // namespace xq
