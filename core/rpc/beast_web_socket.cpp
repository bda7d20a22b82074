#include "core/rpc/beast_web_socket.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "core/rpc/ws_url.h"

namespace xq {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using boost::system::error_code;

// Time a polite close may take before the connection is simply dropped.
constexpr std::chrono::milliseconds kCloseTimeout{3000};

// The listener as the main thread may detach it at any moment. Callbacks run under the lock,
// so once Detach returns none is running and none will start.
class ListenerSlot {
 public:
  explicit ListenerSlot(std::shared_ptr<IWebSocketListener> listener)
      : listener_(std::move(listener)) {}

  template <class Call>
  void Notify(Call&& call) {
    std::lock_guard lock(mutex_);
    if (!listener_) return;
    try {
      call(*listener_);
    } catch (...) {
      // A listener only queues the event; a failure there (out of memory) must not stop the
      // thread that serves every other socket.
    }
  }

  void Detach() {
    std::lock_guard lock(mutex_);
    listener_.reset();
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<IWebSocketListener> listener_;
};

// The bytes of one socket's frames not yet written: added on the main thread when a frame is
// handed over, taken off on the network thread once it is written or dropped.
using UnsentBytes = std::atomic<std::size_t>;

// One connection's state machine. Every member runs on the network thread.
class Session : public std::enable_shared_from_this<Session> {
 public:
  virtual ~Session() = default;
  virtual void Start() = 0;
  virtual void Write(std::string text) = 0;
  virtual void Shut() = 0;
};

template <bool kTls>
class SessionImpl final : public Session {
  using Layer = std::conditional_t<kTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

 public:
  template <class... StreamArgs>
  SessionImpl(WsUrl url, const WebSocketOptions& options, std::shared_ptr<ListenerSlot> slot,
              std::shared_ptr<UnsentBytes> unsent, net::io_context& io, StreamArgs&... streamArgs)
      : url_(std::move(url)),
        options_(options),
        slot_(std::move(slot)),
        unsent_(std::move(unsent)),
        resolver_(io),
        timer_(io),
        ws_(io, streamArgs...) {}

  void Start() override {
    Arm(options_.connectTimeout, "connect timed out");
    resolver_.async_resolve(url_.host, url_.port,
                            [self = Self()](error_code ec, tcp::resolver::results_type found) {
                              self->OnResolved(ec, std::move(found));
                            });
  }

  void Write(std::string text) override {
    if (!open_ || closing_) {
      *unsent_ -= text.size();
      return;
    }
    queue_.push_back(std::move(text));
    if (!writing_) WriteFront();
  }

  void Shut() override {
    if (finished_ || closing_) return;
    closing_ = true;
    if (!open_) {
      Abort("closed before it opened");
      return;
    }
    Arm(kCloseTimeout, "close timed out");
    DropQueued(writing_ ? 1 : 0);
    if (!writing_) SendClose();
  }

 private:
  std::shared_ptr<SessionImpl> Self() {
    return std::static_pointer_cast<SessionImpl>(shared_from_this());
  }

  tcp::socket& Socket() { return beast::get_lowest_layer(ws_).socket(); }

  // One deadline at a time; a new one replaces the old, whose handler then does nothing.
  void Arm(std::chrono::milliseconds timeout, const char* reason) {
    const unsigned phase = ++phase_;
    timer_.expires_after(timeout);
    timer_.async_wait([self = Self(), phase, reason](error_code ec) {
      if (!ec && phase == self->phase_) self->Abort(reason);
    });
  }

  // Makes the pending operation fail; its handler then finishes with `reason`.
  void Abort(const char* reason) {
    if (failReason_.empty()) failReason_ = reason;
    error_code ignored;
    resolver_.cancel();
    Socket().close(ignored);
  }

  void OnResolved(error_code ec, tcp::resolver::results_type found) {
    // Cancelling cannot stop a lookup already running, so a close or the deadline may have
    // come meanwhile; connecting now would leave an open connection nobody owns.
    if (!ec && !failReason_.empty()) ec = net::error::operation_aborted;
    if (ec) return Finish(ec, "resolve");
    beast::get_lowest_layer(ws_).async_connect(
        found, [self = Self()](error_code connectEc, const tcp::endpoint&) {
          self->OnConnected(connectEc);
        });
  }

  void OnConnected(error_code ec) {
    if (ec) return Finish(ec, "connect");
    Arm(options_.handshakeTimeout, "handshake timed out");
    if constexpr (kTls) {
      // No socket operation is pending yet, so an Abort would leave nothing to report the
      // close: finish outright.
      if (!PrepareTls()) return Finish(net::error::invalid_argument, "TLS set-up");
      ws_.next_layer().async_handshake(ssl::stream_base::client, [self = Self()](error_code tlsEc) {
        if (tlsEc) return self->Finish(tlsEc, "TLS handshake");
        self->Upgrade();
      });
    } else {
      Upgrade();
    }
  }

  // Checks the certificate's name against the host (an IP literal against its IP entries) and
  // names the host in SNI; the chain itself is checked by the context's verify mode.
  bool PrepareTls() {
    SSL* tls = ws_.next_layer().native_handle();
    X509_VERIFY_PARAM* param = SSL_get0_param(tls);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    error_code notAddress;
    net::ip::make_address(url_.host, notAddress);
    if (!notAddress) return X509_VERIFY_PARAM_set1_ip_asc(param, url_.host.c_str()) == 1;
    return X509_VERIFY_PARAM_set1_host(param, url_.host.c_str(), url_.host.size()) == 1 &&
           SSL_ctrl(tls, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                    const_cast<char*>(url_.host.c_str())) == 1;
  }

  void Upgrade() {
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = websocket::stream_base::none();
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    const bool ipv6 = url_.host.find(':') != std::string::npos;
    const std::string hostHeader = (ipv6 ? "[" + url_.host + "]" : url_.host) + ":" + url_.port;
    ws_.async_handshake(hostHeader, url_.target, [self = Self()](error_code ec) {
      if (ec) return self->Finish(ec, "WebSocket handshake");
      self->OnOpened();
    });
  }

  void OnOpened() {
    ++phase_;
    timer_.cancel();
    open_ = true;
    ws_.text(true);
    slot_->Notify([](IWebSocketListener& listener) { listener.OnOpen(); });
    Read();
  }

  void Read() {
    ws_.async_read(buffer_, [self = Self()](error_code ec, std::size_t) {
      if (ec) {
        // While closing, the close handler (or its deadline) finishes the session.
        if (!self->closing_) self->Finish(ec, "read");
        return;
      }
      std::string text = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      self->slot_->Notify(
          [&text](IWebSocketListener& listener) { listener.OnMessage(std::move(text)); });
      self->Read();
    });
  }

  void WriteFront() {
    writing_ = true;
    ws_.async_write(net::buffer(queue_.front()), [self = Self()](error_code ec, std::size_t) {
      self->writing_ = false;
      *self->unsent_ -= self->queue_.front().size();
      self->queue_.pop_front();
      if (ec) {
        self->DropQueued(0);
        return self->Finish(ec, "write");
      }
      if (self->closing_) return self->SendClose();
      if (!self->queue_.empty()) self->WriteFront();
    });
  }

  // Forgets the queued frames from `keep` on; the ones before it are still being written.
  void DropQueued(std::size_t keep) {
    for (std::size_t i = keep; i < queue_.size(); ++i) *unsent_ -= queue_[i].size();
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(keep), queue_.end());
  }

  void SendClose() {
    ws_.async_close(websocket::close_code::normal,
                    [self = Self()](error_code ec) { self->Finish(ec, "close"); });
  }

  void Finish(error_code ec, const char* step) {
    if (finished_) return;
    finished_ = true;
    open_ = false;
    ++phase_;
    timer_.cancel();
    Abort("");
    if (!writing_) DropQueued(0);  // else the failing write drops them
    std::string reason = failReason_;
    if (reason.empty()) reason = ec ? std::string(step) + ": " + ec.message() : "closed";
    slot_->Notify([&reason](IWebSocketListener& listener) { listener.OnClose(std::move(reason)); });
  }

  WsUrl url_;
  WebSocketOptions options_;
  std::shared_ptr<ListenerSlot> slot_;
  std::shared_ptr<UnsentBytes> unsent_;
  tcp::resolver resolver_;
  net::steady_timer timer_;
  websocket::stream<Layer> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  std::string failReason_;
  unsigned phase_ = 0;
  bool open_ = false;
  bool writing_ = false;
  bool closing_ = false;
  bool finished_ = false;
};

// The main thread's handle. It holds the session weakly: the session lives as long as an
// operation of it is pending on the network thread.
class BeastWebSocket final : public IWebSocket {
 public:
  BeastWebSocket(net::io_context& io, std::weak_ptr<Session> session,
                 std::shared_ptr<ListenerSlot> slot, std::shared_ptr<UnsentBytes> unsent)
      : io_(io), session_(std::move(session)), slot_(std::move(slot)), unsent_(std::move(unsent)) {}
  ~BeastWebSocket() override { Close(); }

  void Send(std::string text) override {
    if (auto session = session_.lock()) {
      *unsent_ += text.size();
      net::post(io_,
                [session, text = std::move(text)]() mutable { session->Write(std::move(text)); });
    }
  }

  std::size_t Unsent() const override { return *unsent_; }

  void Close() override {
    slot_->Detach();
    if (auto session = session_.lock()) net::post(io_, [session] { session->Shut(); });
    session_.reset();
  }

 private:
  net::io_context& io_;
  std::weak_ptr<Session> session_;
  std::shared_ptr<ListenerSlot> slot_;
  std::shared_ptr<UnsentBytes> unsent_;
};

}  // namespace

struct BeastWebSocketFactory::Io {
  explicit Io(WebSocketOptions opts) : options(std::move(opts)) {
    SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
    tls.set_verify_mode(ssl::verify_peer);
    error_code ec;
    if (options.caFile.empty())
      tls.set_default_verify_paths(ec);
    else
      tls.load_verify_file(options.caFile, ec);
    if (ec)
      throw std::runtime_error("cannot load trusted certificates " + options.caFile + ": " +
                               ec.message());
    thread = std::thread([this] { context.run(); });
  }

  WebSocketOptions options;
  ssl::context tls{ssl::context::tls_client};
  net::io_context context;
  net::executor_work_guard<net::io_context::executor_type> work{context.get_executor()};
  std::thread thread;
};

BeastWebSocketFactory::BeastWebSocketFactory(WebSocketOptions options)
    : io_(std::make_unique<Io>(std::move(options))) {}

BeastWebSocketFactory::~BeastWebSocketFactory() {
  io_->work.reset();
  io_->context.stop();
  io_->thread.join();
}

std::unique_ptr<IWebSocket> BeastWebSocketFactory::Open(
    const std::string& url, std::shared_ptr<IWebSocketListener> listener) {
  auto slot = std::make_shared<ListenerSlot>(std::move(listener));
  auto unsent = std::make_shared<UnsentBytes>(0);
  std::optional<WsUrl> parsed = ParseWsUrl(url);
  if (!parsed) {
    net::post(io_->context, [slot] {
      slot->Notify([](IWebSocketListener& l) { l.OnClose("not a WebSocket address"); });
    });
    return std::make_unique<BeastWebSocket>(io_->context, std::weak_ptr<Session>(), slot, unsent);
  }
  std::shared_ptr<Session> session;
  if (parsed->secure)
    session = std::make_shared<SessionImpl<true>>(std::move(*parsed), io_->options, slot, unsent,
                                                  io_->context, io_->tls);
  else
    session = std::make_shared<SessionImpl<false>>(std::move(*parsed), io_->options, slot, unsent,
                                                   io_->context);
  net::post(io_->context, [session] { session->Start(); });
  return std::make_unique<BeastWebSocket>(io_->context, session, slot, unsent);
}

}  // namespace xq
