/*
 * Accepts loopback connections and copies bytes both ways between each client and the target port.
 * State owns the io_context, the acceptor and the one thread that runs them: Accept makes a Link,
 * Connect joins it to the target, and the Link then pumps until either side ends. Links are
 * touched on that thread alone, so Cut and the destructor post their work to it instead of closing
 * sockets themselves.
 */
#include "tests/support/relay/tcp_relay.h"

#include <fcntl.h>

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <thread>
#include <vector>

namespace xq::test {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Programs that the test starts must not inherit the relay's sockets: a copy held open by a
// child would keep a cut link alive.
void KeepFromChildren(int fd) {
  ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

// One relayed connection: the client's socket and the one to the target, each read into its own
// buffer and written whole to the other; an end or an error on either closes both.
struct Link : std::enable_shared_from_this<Link> {
  explicit Link(asio::io_context& io) : client(io), target(io) {}

  void Start() {
    Pump(client, target, fromClient);
    Pump(target, client, fromTarget);
  }
  // May run more than once: closing aborts the operations still pending, and their handlers call
  // this again before letting go of the Link.
  void Close() {
    boost::system::error_code ignored;
    client.close(ignored);
    target.close(ignored);
  }

  tcp::socket client, target;
  std::array<char, 16384> fromClient{}, fromTarget{};

 private:
  // Each direction has one operation pending at a time: the next read starts only when the write
  // is done, so the buffer is not overwritten while it is being sent, and a slow receiver holds
  // back its sender. The captured self keeps the Link alive while an operation waits.
  void Pump(tcp::socket& from, tcp::socket& to, std::array<char, 16384>& buffer) {
    from.async_read_some(asio::buffer(buffer), [self = shared_from_this(), &from, &to, &buffer](
                                                   boost::system::error_code ec, std::size_t n) {
      if (ec) return self->Close();
      asio::async_write(to, asio::buffer(buffer.data(), n),
                        [self, &from, &to, &buffer](boost::system::error_code wec, std::size_t) {
                          if (wec) return self->Close();
                          self->Pump(from, to, buffer);
                        });
    });
  }
};

}  // namespace

struct TcpRelay::State {
  asio::io_context io;
  tcp::acceptor acceptor{io};
  tcp::endpoint target;
  // Weak, so the list does not keep an ended link's sockets and buffers in memory.
  std::vector<std::weak_ptr<Link>> links;  // the io thread's only
  std::atomic<int> accepted{0};
  std::thread thread;

  void Connect(const std::shared_ptr<Link>& link) {
    boost::system::error_code opened;
    // Opened by hand so that the descriptor is marked before the connection exists.
    link->target.open(target.protocol(), opened);
    if (opened) return link->Close();
    KeepFromChildren(link->target.native_handle());
    link->target.async_connect(target, [this, link](boost::system::error_code ec) {
      if (ec) return link->Close();
      links.push_back(link);
      link->Start();
    });
  }

  void Accept() {
    auto link = std::make_shared<Link>(io);
    acceptor.async_accept(link->client, [this, link](boost::system::error_code ec) {
      if (ec) return;
      KeepFromChildren(link->client.native_handle());
      ++accepted;
      Connect(link);
      Accept();
    });
  }
};

TcpRelay::TcpRelay(std::uint16_t targetPort) : state_(std::make_shared<State>()) {
  const auto loopback = asio::ip::make_address("127.0.0.1");
  state_->target = tcp::endpoint(loopback, targetPort);
  tcp::endpoint listen(loopback, 0);
  state_->acceptor.open(listen.protocol());
  KeepFromChildren(state_->acceptor.native_handle());
  state_->acceptor.set_option(tcp::acceptor::reuse_address(true));
  state_->acceptor.bind(listen);
  state_->acceptor.listen();
  // run() returns as soon as nothing is pending, so the first accept has to be waiting before the
  // thread starts.
  state_->Accept();
  state_->thread = std::thread([state = state_] { state->io.run(); });
}

TcpRelay::~TcpRelay() {
  asio::post(state_->io, [state = state_] {
    boost::system::error_code ignored;
    state->acceptor.close(ignored);
    for (const auto& weak : state->links)
      if (auto link = weak.lock()) link->Close();
    // Ends run() without waiting for the handlers that the closing has aborted.
    state->io.stop();
  });
  if (state_->thread.joinable()) state_->thread.join();
}

std::uint16_t TcpRelay::port() const {
  return state_->acceptor.local_endpoint().port();
}

void TcpRelay::Cut() {
  asio::post(state_->io, [state = state_] {
    for (const auto& weak : state->links)
      if (auto link = weak.lock()) link->Close();
    state->links.clear();
  });
}

int TcpRelay::Accepted() const {
  return state_->accepted.load();
}

}  // namespace xq::test
