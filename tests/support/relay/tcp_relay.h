#pragma once
// A loopback TCP relay for tests: it listens on 127.0.0.1 at a port the system picks and pipes
// every connection it accepts to a target port there, byte for byte, on a thread of its own.
// Cutting closes the links it carries at that moment, as a lost network does; connections made
// afterwards are relayed as before.

#include <cstdint>
#include <memory>

namespace xq::test {

class TcpRelay {
 public:
  // Starts listening at once; throws when no port can be bound.
  explicit TcpRelay(std::uint16_t targetPort);
  ~TcpRelay();
  TcpRelay(const TcpRelay&) = delete;
  TcpRelay& operator=(const TcpRelay&) = delete;

  std::uint16_t port() const;
  // Closes both sides of every link carried now. Any thread.
  void Cut();
  // Connections accepted so far. Any thread.
  int Accepted() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace xq::test
