/*
 * Drives one WebSocket link from the main thread: Update() starts a due reconnect, runs the queued
 * socket events, then checks backlog, heartbeat, ping and request time-outs. A queued request
 * passes from reqQueue_ through CheckToSend and Send into sendingReq_; an answer, a time-out or a
 * lost connection takes it out through Complete, which calls its receiver or queues it again. Each
 * socket has its own number, compared with socketNumber_ before an event runs or a handler's
 * answer is sent. Receivers may call back into the link, so state is updated before they run.
 */
#include "core/rpc/ws_client.h"

#include <cmath>
#include <exception>
#include <vector>

#include "core/rpc/ws_url.h"
#include "framework/json/log_mask.h"
#include "framework/storage/aes_util.h"
#include "runtime/core/guard.h"
#include "runtime/core/log.h"

namespace xq {
namespace {

void LogMalformed(const std::string& what) {
  // The frame itself is not logged: it may carry credentials.
  rt::Log::Error("[WS] 收到数据格式异常：" + what);
}

// An exception_ptr can only be read by rethrowing it. `error` must not be null.
std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Runs one handler or receiver; an exception is logged under `what` and goes no further.
template <class Call>
void RunLogged(const char* what, Call&& call) {
  try {
    call();
  } catch (...) {
    rt::Log::Error(std::string(what) + " " + ExceptionText(std::current_exception()));
  }
}

JObjectPtr Frame(std::string_view kind) {
  JObjectPtr frame = JObject::New();
  frame->Add("T", kind);
  return frame;
}

}  // namespace

WsClient::WsClient(IWebSocketFactory& factory, Clock clock)
    : factory_(factory), clock_(std::move(clock)) {}

WsClient::~WsClient() {
  if (socket_) socket_->Close();
}

int64_t WsClient::Millis(double seconds) {
  return std::llround(seconds * 1000);
}

// Switching on only sets the flag; opening a socket is left to Connect.
void WsClient::SetEnabled(bool on) {
  if (on) return Switch(true);
  Switch(false);
  connTry_ = 0;
  Close();
}

void WsClient::Switch(bool on) {
  if (enabled_ == on) return;
  // Stored before OnSwitched runs: the callback may call SetEnabled again with the same value, and
  // the check above then ends the recursion.
  enabled_ = on;
  if (OnSwitched) OnSwitched(on);
}

void WsClient::Connect() {
  if (socket_) return;
  connectAt_.reset();
  if (!ParseWsUrl(URL)) {
    rt::Log::Error("[WS] URL错误:" + URL);
    SetEnabled(false);
    return;
  }
  WarnIfPlainToRemote(URL);
  // Counts the attempt before its outcome is known. OnOpenStep sets the count back to 0, so it
  // holds the attempts since the last successful open.
  ++connTry_;
  Switch(true);
  open_ = false;
  // Numbers start at 1 and are not reused, so 0 can stand for "no socket" and match no queued
  // event.
  socketNumber_ = ++socketsMade_;
  socket_ = factory_.Open(URL, std::make_shared<QueueingListener>(events_, socketNumber_));
}

// `url` must already have passed ParseWsUrl, as Connect checks, because the result is dereferenced
// without a test. Warns at most once per link.
void WsClient::WarnIfPlainToRemote(std::string_view url) {
  const auto parsed = ParseWsUrl(url);
  if (warnedPlainText_ || parsed->secure || IsLoopbackHost(parsed->host)) return;
  warnedPlainText_ = true;
  rt::Log::Warning("[WS] ws://" + parsed->host +
                   " is not encrypted: login credentials would cross the network in clear text");
}

void WsClient::Close() {
  // Also while the link waits to reconnect: a logout then must not bring it back.
  connectAt_.reset();
  if (!socket_) return;
  // Ownership moves to a local first, so a callback run by OnCloseStep can call Connect and fill
  // socket_ while the old socket lives until this method returns.
  const std::unique_ptr<IWebSocket> socket = std::move(socket_);
  socketNumber_ = 0;
  socket->Close();
  OnCloseStep(false);
}

RPCReqPtr WsClient::MakeReq(const std::string& action, JObjectPtr param, OnRPCResp cb,
                            bool allowRetry) {
  auto req = std::make_shared<RPCReq>(++nowReqID_, action, std::move(param));
  req->OnResp = std::move(cb);
  req->AllowRetry = allowRetry;
  return req;
}

void WsClient::Req(const std::string& action, JObjectPtr param, OnRPCResp cb, bool allowRetry) {
  reqQueue_.push_back(MakeReq(action, std::move(param), std::move(cb), allowRetry));
  CheckToSend();
}

void WsClient::Push(const std::string& action, JObjectPtr param) {
  reqQueue_.push_back(MakeReq(action, std::move(param), nullptr, false));
  CheckToSend();
}

void WsClient::ReqNow(const std::string& action, JObjectPtr param, OnRPCResp cb) {
  // Made without retry, so a network failure goes straight to the receiver instead of into the
  // queue.
  Send(MakeReq(action, std::move(param), std::move(cb), false));
}

void WsClient::PushNow(const std::string& action, JObjectPtr param) {
  Send(MakeReq(action, std::move(param), nullptr, false));
}

// At most one queued request with a receiver is in flight; pushes in front of it go with it.
void WsClient::CheckToSend() {
  if (!IsConnected() || !sendingReq_.empty()) return;
  // With push A, request B and push C queued, A and B go out now and C waits until B is completed.
  // A request sent by ReqNow also sits in sendingReq_ and holds the queue back.
  while (!reqQueue_.empty()) {
    const RPCReqPtr req = reqQueue_.front();
    reqQueue_.pop_front();
    Send(req);
    if (req->NeedResp()) break;
  }
}

void WsClient::Send(const RPCReqPtr& req) {
  if (req->NeedResp()) {
    req->StartTime = Now();
    ++req->SendTimes;
    // Registered before the link is checked, so the offline path below takes it out through
    // Complete like any other failure.
    sendingReq_[req->ID] = req;
  }
  if (IsConnected()) {
    // Only pushes are logged here; a request is logged once, together with its outcome, in
    // Complete.
    if (!req->NeedResp() && WriteLog)
      rt::Log::Info("[WS] >> " + req->Action + " P:" + MaskedLogText(req->Action, req->Param));
    WriteFrame(req->ToJson());
  } else {
    // The receiver hears of the failure before the connect starts. If it has already opened a
    // socket itself, Connect returns without doing anything.
    Fail(req, ERR_OFFLINE);
    Connect();
  }
}

void WsClient::Fail(const RPCReqPtr& req, const char* error) {
  RPCResp resp(req, std::string(error), nullptr, nullptr);
  // This flag is what lets Complete send the request again.
  resp.IsNetErr = true;
  Complete(req, resp);
}

void WsClient::Complete(const RPCReqPtr& req, const RPCResp& resp) {
  // Erased before the receiver runs, so that a Req made inside the receiver finds the slot free
  // and can go out at once.
  sendingReq_.erase(req->ID);
  if (req->NeedResp()) {
    if (WriteLog) {
      const std::string line =
          "[WS] >> " + req->Action + " P:" + MaskedLogText(req->Action, req->Param) +
          " -> E:" + resp.Error.value_or("") + " R:" + MaskedLogText(req->Action, resp.Ret);
      resp.Success() ? rt::Log::Info(line) : rt::Log::Error(line);
    }
    // With ReqMaxRetry = 3, failures after the first and second send queue the request again, and
    // the third reaches the receiver. It goes to the front to keep its place and keeps its ID. On
    // a closed link it stays there until something calls CheckToSend after the reconnect.
    if (resp.IsNetErr && req->AllowRetry && req->SendTimes < Config.ReqMaxRetry) {
      req->StartTime = 0;
      reqQueue_.push_front(req);
    } else {
      RunLogged("RPC回调发生异常", [&] { req->OnResp(resp); });
    }
  }
  CheckToSend();
}

// Needs a current socket. A request whose frame is skipped here stays in sendingReq_ and ends by
// time-out or when the connection closes.
void WsClient::WriteFrame(const JObjectPtr& frame) {
  // A peer that reads nothing is dropped at the next frame; until then nothing more piles up.
  if (backlogged_) return;
  std::string text = frame->ToString();
  if (Encrypting()) {
    std::optional<std::string> enciphered = AESUtil::Encrypt(text, {EncryptKey, EncryptIV});
    if (!enciphered) {
      // The frame is given up rather than sent as plain text.
      rt::Log::Error("[WS] frame not sent: the cipher key cannot be used");
      return;
    }
    text = std::move(*enciphered);
  }
  socket_->Send(std::move(text));
  // Measured after sending, so the frame that crosses the bound still goes out and the following
  // ones are held back until Update redials.
  backlogged_ = socket_->Unsent() > Config.MaxUnsentBytes;
}

std::optional<std::string> WsClient::Decipher(const std::string& text) const {
  return AESUtil::Decrypt(text, {EncryptKey, EncryptIV});
}

void WsClient::Update() {
  if (!enabled_) return;
  // Must come before the events and checks below, which compare against the times it shifts.
  DiscountStall(Now());
  if (connectAt_ && Now() >= *connectAt_) {
    connectAt_.reset();
    Connect();
  }
  RunEvents();
  if (!IsConnected()) return;

  // Read again because the event handlers above may have taken time.
  const int64_t now = Now();
  // While a ping is unanswered the shown value grows with each frame, so a stalled link is visible
  // before the Pong arrives.
  if (pendingPing_ != 0) ping_ = now - pendingPing_;
  if (backlogged_)
    return Redial("[WS] the server reads nothing: " + std::to_string(socket_->Unsent()) +
                  " bytes wait to be sent (bound " + std::to_string(Config.MaxUnsentBytes) +
                  "); connection dropped");
  if (lastRecv_ > 0 && now - lastRecv_ >= Millis(Config.PingTimeout))
    return Redial("[WS] 心跳超时，连接断开");
  // One ping is outstanding at a time. OnOpenStep sets lastPing_ to 0, so the first one is due as
  // soon as the clock itself has passed PingInterval.
  if (AutoPing && pendingPing_ == 0 && now - lastPing_ >= Millis(Config.PingInterval)) {
    lastPing_ = now;
    pendingPing_ = now;
    JObjectPtr ping = Frame("Ping");
    // The send time travels in the frame; OnPongFrame subtracts the returned value to get the
    // round trip.
    ping->Add("P", now);
    WriteFrame(ping);
  }
  CheckTimeouts(now);
}

// A connection taken for dead is replaced at once, past the reconnect schedule.
void WsClient::Redial(const std::string& why) {
  rt::Log::Error(why);
  // Fails the requests in flight and runs OnClosed before the new socket is opened. This path does
  // not depend on AutoReconnect.
  Close();
  Connect();
}

// A frame that held the main thread for long (a big screen loading on a slow device) is no
// silence of the server's: the answers of that time wait in the queue, and nothing asked the
// server to speak meanwhile. The heartbeat and the request time-outs count only time listened.
void WsClient::DiscountStall(int64_t now) {
  const int64_t stall = lastUpdate_ > 0 ? now - lastUpdate_ : 0;
  lastUpdate_ = now;
  // Shorter gaps count as listened time. With the default 2 s, a jump from 10000 to 25000 is a
  // stall of 15000: a lastRecv_ of 9900 becomes 24900, so the silence reads 100 ms instead of
  // 15100, which would exceed PingTimeout.
  if (stall < Millis(Config.PingInterval)) return;
  if (lastRecv_ > 0) lastRecv_ += stall;
  for (auto& [id, req] : sendingReq_) req->StartTime += stall;
}

void WsClient::CheckTimeouts(int64_t now) {
  // Collected first, because Fail erases from sendingReq_ and may send further requests, which
  // would upset the loop over the map.
  std::vector<RPCReqPtr> late;
  for (const auto& [id, req] : sendingReq_)
    if (now - req->StartTime >= Millis(Config.ReqTimeout)) late.push_back(req);
  // A receiver may close the link and so fail the others first.
  for (const RPCReqPtr& req : late) {
    const auto found = sendingReq_.find(req->ID);
    if (found != sendingReq_.end() && found->second == req) Fail(req, ERR_TIMEOUT);
  }
}

void WsClient::RunEvents() {
  while (std::optional<SocketEvent> event = events_->Pop()) {
    // Compared anew for each event: once a Kill frame has closed the link, the remaining events of
    // that socket are dropped.
    if (event->socket != socketNumber_) continue;  // from a socket that was replaced
    rt::Guarded("[WS] socket event", [&] {
      switch (event->kind) {
        case SocketEvent::Kind::Open:
          OnOpenStep();
          break;
        case SocketEvent::Kind::Message:
          OnMessageStep(event->text);
          break;
        case SocketEvent::Kind::Close:
          OnCloseStep(true);
          break;
      }
    });
  }
}

void WsClient::OnOpenStep() {
  if (WriteLog) rt::Log::Info("[WS] 已连接到服务器");
  connTry_ = 0;
  // The heartbeat starts counting at the open, so a server that never speaks is dropped too.
  lastRecv_ = Now();
  lastPing_ = 0;
  pendingPing_ = 0;
  ping_ = 0;
  // Set before OnConnected, so that a ReqNow made there is sent instead of failing as offline.
  open_ = true;
  // Queued requests wait for the next send attempt (the login's answer makes one).
  if (OnConnected) rt::Guarded("[WS] OnConnected", OnConnected);
}

void WsClient::OnCloseStep(bool reconnect) {
  // Reads lastRecv_ before it is cleared: above 0 means the connection had been open, 0 that
  // opening failed.
  if (WriteLog) rt::Log::Info(lastRecv_ > 0 ? "[WS] 连接已断开" : "[WS] 连接失败");
  lastPing_ = 0;
  lastRecv_ = 0;
  ping_ = -1;
  open_ = false;
  backlogged_ = false;
  socketNumber_ = 0;
  socket_.reset();
  // A copy, since each Fail erases an entry and its receiver may change the map. The link is
  // already marked closed, so the CheckToSend inside Complete sends nothing.
  const std::map<int, RPCReqPtr> inFlight = sendingReq_;
  for (const auto& [id, req] : inFlight) {
    const auto found = sendingReq_.find(id);
    if (found != sendingReq_.end() && found->second == req) Fail(req, ERR_OFFLINE);
  }
  if (OnClosed) rt::Guarded("[WS] OnClosed", OnClosed);
  // Decided after the callbacks, which may have switched the link off. With ReconTry = 90, a count
  // of 0 to 89 waits 1 s and from 90 on 30 s; a connection that had opened starts again at 0.
  if (reconnect && enabled_ && AutoReconnect)
    connectAt_ =
        Now() + Millis(connTry_ < Config.ReconTry ? Config.ReconInterval : Config.ReconInterval2);
}

void WsClient::OnMessageStep(const std::string& text) {
  // Any frame proves the peer alive, even one that turns out malformed.
  lastRecv_ = Now();
  JObjectPtr frame;
  if (Encrypting()) {
    if (const std::optional<std::string> plain = Decipher(text))
      frame = JObject::OptParse(*plain, nullptr);
  } else {
    frame = JObject::OptParse(text, nullptr);
  }
  if (!frame) return LogMalformed("not a JSON object (" + std::to_string(text.size()) + " bytes)");

  const std::string kind = frame["T"]->GetString().value_or("");
  if (kind == "Ping") {
    JObjectPtr pong = Frame("Pong");
    // Returned unchanged, so the server can measure with its own value.
    pong->Add("P", frame["P"]);
    WriteFrame(pong);
  } else if (kind == "Pong") {
    OnPongFrame(frame);
  } else if (kind == "Req" || kind == "Push") {
    Dispatch(frame, kind == "Req");
  } else if (kind == "Resp") {
    OnAnswerFrame(frame);
  } else if (kind == "Kill") {
    OnKillFrame(frame);
  }
}

void WsClient::OnPongFrame(const JObjectPtr& frame) {
  const JTokenPtr sent = frame["P"];
  const std::optional<int64_t> sentAt = sent->IsNumber() ? sent->GetLong() : std::nullopt;
  // pendingPing_ stays set on this path, so no further ping is sent on this connection until a
  // valid Pong comes.
  if (!sentAt) return LogMalformed("Pong without an int \"P\"");
  pendingPing_ = 0;
  ping_ = Now() - *sentAt;
}

void WsClient::OnAnswerFrame(const JObjectPtr& frame) {
  const JTokenPtr idToken = frame["ID"];
  const std::optional<int32_t> id = idToken->IsNumber() ? idToken->GetInt() : std::nullopt;
  if (!id) return LogMalformed("Resp without an int \"ID\"");
  const auto found = sendingReq_.find(*id);
  if (found == sendingReq_.end()) {
    rt::Log::Error("收到未知请求ID " + std::to_string(*id) + " 的回复");
    return;
  }
  // Holds its own reference, because Complete erases the map entry that `found` points to.
  const RPCReqPtr req = found->second;
  Complete(req, RPCResp(req, frame));
}

void WsClient::OnKillFrame(const JObjectPtr& frame) {
  const std::string reason = frame["R"]->GetString().value_or("");
  if (WriteLog) rt::Log::Info("服务器要求断开连接：" + reason);
  // Told before the close, so the reason arrives ahead of OnClosed. Close schedules no reconnect.
  if (OnServerKill) rt::Guarded("[WS] OnServerKill", [&] { OnServerKill(reason); });
  Close();
}

void WsClient::Dispatch(const JObjectPtr& frame, bool isRequest) {
  RPCReqPtr req;
  try {
    req = std::make_shared<RPCReq>(frame);
  } catch (const JsonException&) {
    return LogMalformed(std::string(isRequest ? "Req" : "Push") +
                        " without an int \"ID\" and a text \"A\"");
  }
  if (isRequest) {
    // The answer goes to the connection that asked, even when the handler answers later.
    req->OnResp = [self = std::weak_ptr<WsClient*>(self_),
                   socket = socketNumber_](const RPCResp& resp) {
      if (const auto link = self.lock()) (*link)->SendAnswer(socket, resp);
    };
  } else if (WriteLog) {
    rt::Log::Info("[WS] << " + req->Action + " P:" + MaskedLogText(req->Action, req->Param));
  }
  // Held by value, so it outlives a change the handler makes to Router.
  const OnRPCReq handler = Router.Get(req->Action);
  if (!handler) {
    req->RetError("RPC请求不支持");
    return;
  }
  RunLogged("RPC处理发生异常", [&] { handler(req); });
}

void WsClient::SendAnswer(uint64_t socket, const RPCResp& resp) {
  if (WriteLog) {
    const RPCReq& req = *resp.Req;
    const std::string line =
        "[WS] << " + req.Action + " P:" + MaskedLogText(req.Action, req.Param) +
        " -> E:" + resp.Error.value_or("") + " R:" + MaskedLogText(req.Action, resp.Ret);
    resp.Success() ? rt::Log::Info(line) : rt::Log::Error(line);
  }
  // A request that came in on socket 3 and is answered after a reconnect to socket 4 is logged
  // above but not sent.
  if (socket != socketNumber_ || !IsConnected()) return;  // the asking connection is gone
  WriteFrame(resp.ToJson());
}

}  // namespace xq
