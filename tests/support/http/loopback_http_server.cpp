/*
 * Runs a small HTTP or HTTPS server on one background thread. Each connection is accepted, given a
 * TLS handshake if certificates were supplied, read for one request, recorded and passed to the
 * handler, whose Delivery value decides how the connection ends. The asynchronous callbacks hold
 * shared pointers to the stream and its buffers, which keeps them alive between steps. The
 * received list is shared with the test thread under a mutex.
 */
#include "tests/support/http/loopback_http_server.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>
#include <cctype>
#include <thread>
#include <utility>  // before Asio: its coroutine header forgets it

namespace xq::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

struct LoopbackHttpServer::Impl {
  Impl(Handler h, const std::optional<Tls>& tlsFiles)
      : handler(std::move(h)), acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    if (!tlsFiles) return;
    tls.emplace(ssl::context::tls_server);
    tls->use_certificate_chain(asio::buffer(tlsFiles->certPem));
    tls->use_private_key(asio::buffer(tlsFiles->keyPem), ssl::context::pem);
  }

  void Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      // An accept error ends the loop, since the next accept is started only at the bottom of this
      // callback.
      if (ec) return;
      if (tls) {
        auto stream = std::make_shared<TlsStream>(std::move(socket), *tls);
        stream->async_handshake(ssl::stream_base::server,
                                [this, stream](beast::error_code handshake) {
                                  if (!handshake) Serve(stream);
                                });
      } else {
        Serve(std::make_shared<PlainStream>(std::move(socket)));
      }
      // Accepting again does not wait for the handshake or the request, so a connection that
      // stalls there does not block the next one.
      Accept();
    });
  }

  template <class Stream>
  void Serve(std::shared_ptr<Stream> stream) {
    auto buffer = std::make_shared<beast::flat_buffer>();
    auto request = std::make_shared<http::request<http::string_body>>();
    http::async_read(
        *stream, *buffer, *request, [this, stream, buffer, request](beast::error_code ec, size_t) {
          if (ec) return;
          Request seen;
          seen.method = std::string(request->method_string());
          seen.target = std::string(request->target());
          for (const auto& field : *request) {
            std::string name(field.name_string());
            // tolower needs a value in the unsigned char range; a negative char would be undefined
            // behaviour.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Names are stored in lower case, and a repeated header keeps its last value.
            seen.headers[name] = std::string(field.value());
          }
          seen.body = request->body();
          seen.chunked = request->chunked();
          {
            std::lock_guard lock(mutex);
            received.push_back(seen);
          }
          // Called outside the lock, so the handler may use Received, but on the only server
          // thread: a handler that blocks holds up all connections.
          const Response answer = handler(seen);
          if (answer.delivery == Response::Delivery::Drop) {
            beast::error_code ignored;
            beast::get_lowest_layer(*stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(*stream).socket().close(ignored);
            return;
          }
          if (answer.delivery == Response::Delivery::Hang) {
            // Without this reference the stream would be destroyed when the callback ends, and the
            // connection would close.
            held.push_back(stream);
            return;
          }
          if (answer.delivery == Response::Delivery::Endless) return SendEndless(stream, answer);
          auto response = std::make_shared<http::response<http::string_body>>(
              static_cast<http::status>(answer.status), request->version());
          response->set(http::field::content_type, answer.contentType);
          for (const auto& [name, value] : answer.headers) response->set(name, value);
          response->body() = answer.body;
          response->keep_alive(false);
          // Derives Content-Length from the body, so it has to come after the body is set.
          response->prepare_payload();
          http::async_write(*stream, *response, [stream, response](beast::error_code, size_t) {
            // TLS closes with its own shutdown exchange; a plain stream closes just the sending
            // side, so the client can read the answer to its end.
            if constexpr (std::is_same_v<Stream, TlsStream>) {
              stream->async_shutdown([stream](beast::error_code) {});
            } else {
              beast::error_code ignored;
              stream->socket().shutdown(tcp::socket::shutdown_send, ignored);
            }
          });
        });
  }

  template <class Stream>
  void SendEndless(std::shared_ptr<Stream> stream, const Response& answer) {
    // asio::buffer does not copy, so the text is shared with the callback to last until the write
    // completes. No Content-Length is sent by default, which leaves the client reading until the
    // connection closes.
    auto head = std::make_shared<std::string>("HTTP/1.1 " + std::to_string(answer.status) +
                                              " OK\r\nContent-Type: " + answer.contentType +
                                              "\r\nConnection: close\r\n");
    for (const auto& [name, value] : answer.headers) *head += name + ": " + value + "\r\n";
    *head += "\r\n";
    asio::async_write(*stream, asio::buffer(*head),
                      [this, stream, head](beast::error_code ec, size_t) {
                        if (!ec) WriteForEver(stream);
                      });
  }

  template <class Stream>
  void WriteForEver(std::shared_ptr<Stream> stream) {
    // Static because the pending write refers to these 65,536 bytes after the function returns.
    static const std::string chunk(64 << 10, 'x');
    asio::async_write(*stream, asio::buffer(chunk), [this, stream](beast::error_code ec, size_t) {
      // The next chunk starts after the previous one is written, so a slow reader holds the loop
      // back and a closed connection ends it.
      if (!ec) WriteForEver(stream);
    });
  }

  Handler handler;
  asio::io_context io;
  tcp::acceptor acceptor;
  std::optional<ssl::context> tls;
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<Request> received;
  // Declared after io, so the held streams are destroyed before the context they depend on.
  std::vector<std::shared_ptr<void>> held;  // touched on the server thread only
};

LoopbackHttpServer::LoopbackHttpServer(Handler handler, std::optional<Tls> tls)
    : impl_(std::make_unique<Impl>(std::move(handler), tls)) {
  // The first accept is queued before the thread starts; with no work pending, run would return at
  // once.
  impl_->Accept();
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Pending operations, held and endless connections included, would keep run going, so it is
  // stopped before the join.
  impl_->io.stop();
  impl_->thread.join();
}

uint16_t LoopbackHttpServer::Port() const {
  return impl_->acceptor.local_endpoint().port();
}

std::string LoopbackHttpServer::Url(const std::string& target) const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port()) +
         target;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Received() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

namespace {

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> ParseForm(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t eq = pair.find('=');
    // Splits at the first equals sign before unescaping, so "a=b=c" gives a the value "b=c" and an
    // encoded separator stays data. A name without a sign gets an empty value, and a repeated name
    // keeps the last one.
    fields[Unescape(pair.substr(0, eq))] =
        eq == std::string::npos ? "" : Unescape(pair.substr(eq + 1));
    start = end + 1;
  }
  return fields;
}

}  // namespace xq::test
