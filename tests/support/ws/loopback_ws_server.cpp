/*
 * Runs a WebSocket server on one io_context thread. Each accepted socket becomes a ConnectionImpl,
 * which goes through the TLS handshake if there is one, the WebSocket upgrade and then a loop of
 * reads, and ends in Closed. The public methods post their work to that thread, so connections and
 * timers need no lock; the TLS host names, which a caller reads directly, have one. Shutdown
 * closes everything, when the lifetime runs out or from Stop, and Stop then joins the thread.
 */
#include "tests/support/ws/loopback_ws_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cstdio>
#include <deque>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>

namespace xq::test {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using boost::system::error_code;

constexpr std::chrono::seconds kHandshakeTimeout{5};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual void Start() = 0;
  virtual void Send(std::string text) = 0;
  virtual void Drop() = 0;
};

}  // namespace

struct LoopbackWsServer::State {
  Handlers handlers;
  Options options;
  net::io_context io;
  // Keeps run() from returning while nothing is pending, as after the lifetime has run out, until
  // Stop releases it.
  net::executor_work_guard<net::io_context::executor_type> work{io.get_executor()};
  std::optional<ssl::context> tls;
  tcp::acceptor acceptor{io};
  net::steady_timer lifetime{io};
  std::uint16_t port = 0;
  // Everything below is touched on the server's thread only.
  std::map<ConnectionId, std::shared_ptr<Connection>> connections;  // opening ones too
  std::list<std::shared_ptr<net::steady_timer>> timers;
  ConnectionId lastId = 0;
  bool stopped = false;
  // From here on the members are also used off that thread: Stop waits and joins, and ServerNames
  // reads under namesMutex.
  std::thread thread;
  std::future<void> finished;
  mutable std::mutex namesMutex;
  std::vector<std::string> serverNames;

  void Accept();
  void Shutdown();
};

namespace {

template <bool kTls>
class ConnectionImpl final : public Connection,
                             public std::enable_shared_from_this<ConnectionImpl<kTls>> {
  using Layer = std::conditional_t<kTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

 public:
  template <class... StreamArgs>
  ConnectionImpl(LoopbackWsServer::State& server, LoopbackWsServer::ConnectionId id,
                 tcp::socket socket, StreamArgs&... streamArgs)
      : server_(server), id_(id), ws_(std::move(socket), streamArgs...) {}

  void Start() override {
    // Bounds the TLS handshake; Upgrade lifts it and sets a limit of its own.
    beast::get_lowest_layer(ws_).expires_after(kHandshakeTimeout);
    if constexpr (kTls) {
      ws_.next_layer().async_handshake(ssl::stream_base::server,
                                       [self = this->shared_from_this()](error_code ec) {
                                         if (ec) return self->Closed();
                                         self->Upgrade();
                                       });
    } else {
      Upgrade();
    }
  }

  void Send(std::string text) override {
    if (!open_) return;
    queue_.push_back(std::move(text));
    // A stream allows one write at a time, so only a text that finds the queue empty starts one;
    // WriteFront's handler goes on to the next. The text stays at the front while it is sent,
    // because the write buffer is only a view of it.
    if (queue_.size() == 1) WriteFront();
  }

  // Closes the TCP socket without a close frame. The bookkeeping is left to Closed, which the
  // handshake or read that fails as a result then calls.
  void Drop() override {
    error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
  }

 private:
  void Upgrade() {
    beast::get_lowest_layer(ws_).expires_never();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = kHandshakeTimeout;
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    ws_.async_accept([self = this->shared_from_this()](error_code ec) {
      if (ec) return self->Closed();
      self->open_ = true;
      self->ws_.text(true);
      if (self->server_.handlers.onOpen) self->server_.handlers.onOpen(self->id_);
      // Without a pending read nothing notices that the peer has gone, hence no onClose in that
      // mode.
      if (self->server_.options.reads) self->Read();
    });
  }

  void Read() {
    ws_.async_read(buffer_, [self = this->shared_from_this()](error_code ec, std::size_t) {
      if (ec) return self->Closed();
      std::string text = beast::buffers_to_string(self->buffer_.data());
      // The buffer must be emptied, or the next message would be appended to this one.
      self->buffer_.consume(self->buffer_.size());
      if (self->server_.handlers.onMessage)
        self->server_.handlers.onMessage(self->id_, std::move(text));
      // Asked for only after the handler returns, so one connection's messages are handled in
      // order and one at a time; a handler that throws ends the reading.
      self->Read();
    });
  }

  void WriteFront() {
    ws_.async_write(net::buffer(queue_.front()),
                    [self = this->shared_from_this()](error_code ec, std::size_t) {
                      if (ec) return self->Drop();
                      self->queue_.pop_front();
                      if (!self->queue_.empty()) self->WriteFront();
                    });
  }

  void Closed() {
    // A connection that failed during a handshake never had its onOpen, so no onClose is reported
    // for it.
    const bool wasOpen = open_;
    open_ = false;
    queue_.clear();
    Drop();
    // The completion handler that called this still holds the connection, so erasing the map's
    // reference does not destroy it here.
    server_.connections.erase(id_);
    if (wasOpen && server_.handlers.onClose) server_.handlers.onClose(id_);
  }

  LoopbackWsServer::State& server_;
  LoopbackWsServer::ConnectionId id_;
  websocket::stream<Layer> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  bool open_ = false;
};

int RecordServerName(SSL* tls, int*, void* arg) {
  auto& state = *static_cast<LoopbackWsServer::State*>(arg);
  const char* name = SSL_get_servername(tls, TLSEXT_NAMETYPE_host_name);
  if (name == nullptr) return SSL_TLSEXT_ERR_OK;  // asked for no name (an address)
  std::lock_guard lock(state.namesMutex);
  state.serverNames.push_back(name);
  return SSL_TLSEXT_ERR_OK;
}

}  // namespace

void LoopbackWsServer::State::Accept() {
  acceptor.async_accept([this](error_code ec, tcp::socket socket) {
    if (ec || stopped) return;
    std::shared_ptr<Connection> connection;
    if (tls)
      connection = std::make_shared<ConnectionImpl<true>>(*this, ++lastId, std::move(socket), *tls);
    else
      connection = std::make_shared<ConnectionImpl<false>>(*this, ++lastId, std::move(socket));
    // Listed before its handshake, so that Drop and Shutdown reach a connection that is still
    // opening; Send ignores it until open_ is set.
    connections[lastId] = connection;
    connection->Start();
    Accept();
  });
}

void LoopbackWsServer::State::Shutdown() {
  if (stopped) return;
  stopped = true;
  error_code ignored;
  acceptor.close(ignored);
  lifetime.cancel();
  for (auto& timer : timers) timer->cancel();
  const auto open = connections;
  for (const auto& [id, connection] : open) connection->Drop();
}

LoopbackWsServer::LoopbackWsServer(Handlers handlers, Options options)
    : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.handlers = std::move(handlers);
  s.options = std::move(options);
  if (s.options.tls) {
    s.tls.emplace(ssl::context::tls_server);
    s.tls->use_certificate_chain(net::buffer(s.options.tls->certPem));
    s.tls->use_private_key(net::buffer(s.options.tls->keyPem), ssl::context::pem);
    SSL_CTX_callback_ctrl(s.tls->native_handle(), SSL_CTRL_SET_TLSEXT_SERVERNAME_CB,
                          reinterpret_cast<void (*)()>(&RecordServerName));
    // State lives on the heap and does not move, so this pointer stays good while the server's
    // thread runs.
    SSL_CTX_set_tlsext_servername_arg(s.tls->native_handle(), &s);
  }
  const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), s.options.port);
  s.acceptor.open(endpoint.protocol());
  s.acceptor.set_option(net::socket_base::reuse_address(true));
  s.acceptor.bind(endpoint);
  s.acceptor.listen();
  s.port = s.acceptor.local_endpoint().port();
  s.Accept();
  s.lifetime.expires_after(s.options.lifetime);
  s.lifetime.async_wait([&s](error_code ec) {
    if (!ec) s.Shutdown();
  });
  // A thread has no join with a time limit, so Stop waits for this promise first.
  std::promise<void> finished;
  s.finished = finished.get_future();
  s.thread = std::thread([&s, done = std::move(finished)]() mutable {
    // An exception from a handler leaves run(); calling it again goes on with the remaining
    // handlers, so a failing test callback does not take the server down.
    for (;;) {
      try {
        s.io.run();
        break;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "test server handler failed: %s\n", e.what());
      }
    }
    done.set_value();
  });
}

LoopbackWsServer::~LoopbackWsServer() {
  Stop();
}

std::uint16_t LoopbackWsServer::port() const {
  return state_->port;
}

void LoopbackWsServer::Send(ConnectionId id, std::string text) {
  // Posted even when called on the server's thread, so a handler's sends go out after it returns,
  // in the order made. An id that is unknown or already closed is ignored.
  net::post(state_->io, [s = state_.get(), id, text = std::move(text)]() mutable {
    const auto found = s->connections.find(id);
    if (found != s->connections.end()) found->second->Send(std::move(text));
  });
}

void LoopbackWsServer::Broadcast(std::string text) {
  net::post(state_->io, [s = state_.get(), text = std::move(text)] {
    for (const auto& [id, connection] : s->connections) connection->Send(text);
  });
}

void LoopbackWsServer::Drop(ConnectionId id) {
  net::post(state_->io, [s = state_.get(), id] {
    const auto found = s->connections.find(id);
    if (found != s->connections.end()) found->second->Drop();
  });
}

void LoopbackWsServer::DropAll() {
  net::post(state_->io, [s = state_.get()] {
    const auto open = s->connections;
    for (const auto& [id, connection] : open) connection->Drop();
  });
}

void LoopbackWsServer::After(std::chrono::milliseconds delay, std::function<void()> action) {
  net::post(state_->io, [s = state_.get(), delay, action = std::move(action)]() mutable {
    if (s->stopped) return;
    auto timer = std::make_shared<net::steady_timer>(s->io, delay);
    // List iterators stay valid while other timers come and go, so each handler can remove its own
    // entry.
    const auto entry = s->timers.insert(s->timers.end(), timer);
    timer->async_wait([s, entry, action = std::move(action)](error_code ec) {
      s->timers.erase(entry);
      // A timer that expired just before Shutdown arrives without an error, so stopped is checked
      // as well.
      if (!ec && !s->stopped) action();
    });
  });
}

std::vector<std::string> LoopbackWsServer::ServerNames() const {
  std::lock_guard lock(state_->namesMutex);
  return state_->serverNames;
}

// Must not be called on the server's own thread, which it joins. A second call finds the thread
// already joined and returns.
void LoopbackWsServer::Stop() {
  State& s = *state_;
  if (!s.thread.joinable()) return;
  net::post(s.io, [&s] { s.Shutdown(); });
  // With the guard gone, run() returns once the aborted operations have reported.
  s.work.reset();
  // Closed connections finish their reads at once; the bound only guards against a stuck peer.
  if (s.finished.wait_for(std::chrono::seconds(2)) != std::future_status::ready) s.io.stop();
  s.thread.join();
}

}  // namespace xq::test
