/*
 * Runs one WebSocket client: Read gathers a message, OnText sorts it by kind, and Dispatch calls
 * the handler of a request or push. A request's answer travels through its Reply and a
 * SessionSink, which posts it back to the session's executor, where Finish logs and sends it.
 * Outgoing text waits in out_, and WriteFront sends one entry at a time. open_ says whether
 * anything may still be queued, while killed_ stops the handling of frames and makes the
 * connection close once out_ is empty.
 */
#include "server/net/ws_session.h"

#include <algorithm>
#include <boost/asio/post.hpp>

#include "server/net/server_log.h"

namespace xq::server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using boost::system::error_code;

constexpr std::string_view kUnsupported = "RPC请求不支持";
constexpr std::string_view kNotLoggedIn = "请先登录";
constexpr std::string_view kTooFast = "请求过于频繁";
constexpr std::string_view kInternal = "服务器内部错误";

// Carries one request's answer back to its session's thread, if the session still lives.
class SessionSink final : public AnswerSink {
 public:
  SessionSink(std::weak_ptr<WsSession> session, net::any_io_executor executor, std::string action,
              JObjectPtr params)
      : session_(std::move(session)),
        executor_(std::move(executor)),
        action_(std::move(action)),
        params_(std::move(params)) {}

  void Deliver(Answer answer) override {
    // Posting lets a handler answer from another thread without touching the session there. The
    // weak pointer does not prolong the session's life: an answer that comes after its end is
    // dropped.
    net::post(executor_, [session = session_, action = action_, params = params_,
                          answer = std::move(answer)]() mutable {
      if (const auto alive = session.lock()) alive->Finish(action, params, std::move(answer));
    });
  }

 private:
  std::weak_ptr<WsSession> session_;
  net::any_io_executor executor_;
  std::string action_;
  JObjectPtr params_;
};

}  // namespace

WsSession::WsSession(net::ip::tcp::socket socket, ServerContext& context)
    : ws_(std::move(socket)),
      context_(context),
      id_(++context.lastConnectionId),
      limiter_(context.settings.requestsPerSecond, context.settings.requestBurst,
               RateLimiter::Clock::now()) {}

void WsSession::Start() {
  context_.hub.Opened(shared_from_this());
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = context_.settings.idleTimeout;
  timeouts.idle_timeout = context_.settings.idleTimeout;
  timeouts.keep_alive_pings = false;
  ws_.set_option(timeouts);
  ws_.read_message_max(0);  // Read enforces the limit
  ws_.async_accept([self = shared_from_this()](error_code ec) {
    if (ec) return self->Closed();
    self->open_ = true;
    self->ws_.text(true);
    self->Read();
  });
}

// Reads in pieces and counts the message's size itself, so that an oversized frame gets a
// proper closing handshake (code 1009): the client can finish writing and read the reason.
void WsSession::Read() {
  constexpr size_t kPiece = 16 * 1024;
  // Leaves room for one byte over the limit, which is how an oversized message is noticed. With a
  // limit of 100 and 100 bytes buffered, room is 1; it cannot reach 0, because a larger buffer has
  // already ended the reading.
  const size_t room = context_.settings.maxFrameBytes + 1 - buffer_.size();
  ws_.async_read_some(
      buffer_, std::min(kPiece, room), [self = shared_from_this()](error_code ec, std::size_t) {
        if (ec) return self->Closed();
        if (self->buffer_.size() > self->context_.settings.maxFrameBytes) {
          LogError(std::to_string(self->id_) + " frame over the size limit, connection closed");
          self->killed_ = true;
          self->open_ = false;  // nothing more is written, and no second close is started
          self->buffer_.clear();
          return self->ws_.async_close(websocket::close_code::too_big,
                                       [self](error_code) { self->Closed(); });
        }
        // The pieces of an unfinished message stay in buffer_, and the next read appends to them.
        if (!self->ws_.is_message_done()) return self->Read();
        const std::string text = beast::buffers_to_string(self->buffer_.data());
        self->buffer_.consume(self->buffer_.size());
        // After a Kill, frames are still read but dropped, until the closing of the connection
        // ends the loop.
        if (!self->killed_) self->OnText(text);
        self->Read();
      });
}

// Pings, ignored frames and answers to the server's own requests are handled before the limiter
// and cost no token; requests, pushes and bad frames cost one each.
void WsSession::OnText(const std::string& text) {
  InFrame frame = ReadFrame(text);
  if (frame.kind == InFrame::Kind::Ping) return Send(PongText(frame.ping));
  if (frame.kind == InFrame::Kind::Ignored) return;
  if (frame.kind == InFrame::Kind::Resp) {
    if (player_ && !killed_) context_.hub.Answered(this, frame.id, frame.error, frame.result);
    return;
  }
  if (!limiter_.TryTake(RateLimiter::Clock::now())) {
    // A push expects no answer, so one over the rate is dropped silently.
    if (frame.kind != InFrame::Kind::Push) Send(RespText(frame.id, std::string(kTooFast), nullptr));
    return;
  }
  if (frame.kind == InFrame::Kind::Bad) {
    LogError(std::to_string(id_) + " " + frame.fault);
    return Send(RespText(frame.id, frame.fault, nullptr));
  }
  Dispatch(std::move(frame));
}

void WsSession::Dispatch(InFrame frame) {
  const bool push = frame.kind == InFrame::Kind::Push;
  std::shared_ptr<AnswerSink> sink;
  // For a push the sink stays null, and whatever is answered below goes nowhere.
  if (!push)
    sink = std::make_shared<SessionSink>(weak_from_this(), ws_.get_executor(), frame.action,
                                         frame.params);
  const Reply reply(sink, frame.id);
  const HandlerEntry* entry = context_.services.Find(frame.action);
  // Even an immediate error goes through the Reply, so it is posted and logged by Finish like a
  // handler's answer.
  if (entry == nullptr) return reply.Error(std::string(kUnsupported));
  if (!entry->beforeLogin && !player_) return reply.Error(std::string(kNotLoggedIn));
  try {
    entry->handler(Call{frame.action, Params(frame.params), player_, reply});
  } catch (const ParamError& e) {
    reply.Error(e.what());
  } catch (const std::exception& e) {
    LogError(std::to_string(id_) + " handler of " + frame.action + " failed: " + e.what());
    reply.Error(std::string(kInternal));
  }
}

void WsSession::Finish(const std::string& action, const JObjectPtr& params, Answer answer) {
  // Logged before the check below, so the outcome is on record even when the connection can no
  // longer take the answer.
  LogRequest(id_, action, params, answer.error, answer.result);
  if (!open_ || killed_) return;
  if (answer.loginAs) {
    // The hub gets the result before RespText turns it into text, so that parts added to it on
    // login are in the reply.
    context_.hub.LoggedIn(shared_from_this(), *answer.loginAs, answer.result);
    player_ = answer.loginAs;
  }
  Send(RespText(answer.id, answer.error, answer.result));
}

void WsSession::Kill(std::string_view reason) {
  if (!open_ || killed_) return;
  // Queued behind the frames already waiting. With killed_ set, Finish sends no further answers,
  // and WriteFront starts the close when the queue is empty.
  Send(KillText(reason));
  killed_ = true;
  player_.reset();
}

void WsSession::Send(std::string text) {
  if (!open_) return;
  out_.push_back(std::move(text));
  // A size of 1 means that no write is running, since the front entry stays in the queue until its
  // write ends. The stream allows only one write at a time.
  if (out_.size() == 1) WriteFront();
}

void WsSession::WriteFront() {
  // The buffer only points at the front string, which must stay in place until the callback;
  // push_back on a deque does not move it.
  ws_.async_write(net::buffer(out_.front()),
                  [self = shared_from_this()](error_code ec, std::size_t) {
                    // Closing the socket makes the pending read fail, and that read reports Closed
                    // to the hub.
                    if (ec) return self->Shutdown();
                    self->out_.pop_front();
                    if (!self->out_.empty()) return self->WriteFront();
                    if (self->killed_ && self->open_) {
                      self->open_ = false;
                      self->ws_.async_close(websocket::close_code::normal, [self](error_code) {});
                    }
                  });
}

void WsSession::Shutdown() {
  error_code ignored;
  beast::get_lowest_layer(ws_).socket().close(ignored);
}

void WsSession::Closed() {
  open_ = false;  // a write in flight still holds the front of out_
  context_.hub.Closed(this);
}

}  // namespace xq::server
