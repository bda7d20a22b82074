/*
 * Serves one HTTP connection as a chain of asynchronous steps: Read parses a request, Answer runs
 * the route's handler and Write sends the response, after which Read starts again while keep-alive
 * holds. Refuse sends its answer through the same Write but with keep-alive off, which leads into
 * Drain before the socket is closed. Pending operations hold a shared_ptr to the session, so a
 * shared_ptr must own it before Start is called. A chain that ends reports Closed to the hub first
 * and then closes the socket.
 */
#include "server/net/http_session.h"

#include "server/net/server_log.h"

namespace xq::server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using boost::system::error_code;

}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, ServerContext& context)
    : stream_(std::move(socket)), context_(context) {}

void HttpSession::Start() {
  context_.hub.Opened(shared_from_this());
  Read();
}

void HttpSession::Read() {
  // A parser takes one message only, so each round builds a new one; buffer_ is kept because it
  // may already hold the start of the next request.
  parser_.emplace();
  parser_->body_limit(context_.settings.maxHttpBodyBytes);
  // This deadline also covers the handler's time and the write of the answer, since Write sets
  // none of its own.
  stream_.expires_after(context_.settings.idleTimeout);
  http::async_read(
      stream_, buffer_, *parser_, [self = shared_from_this()](error_code ec, std::size_t) {
        if (ec == http::error::body_limit) return self->Refuse(http::status::payload_too_large);
        // Compares categories, so a parse error of the HTTP library is answered with 400 while a
        // socket error or timeout just closes. end_of_stream shares the category but means that
        // the client closed between requests.
        if (ec && ec.category() == http::make_error_code(http::error::bad_version).category() &&
            ec != http::error::end_of_stream)
          return self->Refuse(http::status::bad_request);
        if (ec) {
          self->context_.hub.Closed(self.get());
          return self->Shutdown();
        }
        self->Answer(self->parser_->get());
      });
}

void HttpSession::Answer(const Request& request) {
  const std::string_view target(request.target().data(), request.target().size());
  const size_t question = target.find('?');
  HttpCall call;
  call.method = std::string(request.method_string());
  call.path = std::string(target.substr(0, question));
  // "/a?x=1" gives path "/a" and query "x=1"; without "?" the substr above takes the whole target.
  if (question != std::string_view::npos) call.query = std::string(target.substr(question + 1));
  call.body = request.body();
  error_code peerError;
  const auto peer = stream_.socket().remote_endpoint(peerError);
  // A peer whose address cannot be read counts as not local.
  call.fromLoopback = !peerError && peer.address().is_loopback();

  HttpAnswer answer{404, "text/plain", "not found"};
  if (const HttpHandler* handler = context_.routes.Find(call.path)) {
    try {
      answer = (*handler)(call);
    } catch (const std::exception& e) {
      LogError("HTTP " + call.path + " failed: " + e.what());
      answer = {500, "text/plain", "internal error"};
    }
  }
  auto response =
      std::make_shared<Response>(static_cast<http::status>(answer.status), request.version());
  response->set(http::field::content_type, answer.contentType);
  response->keep_alive(request.keep_alive());
  response->body() = std::move(answer.body);
  // Sets Content-Length from the body, so it has to follow the body's assignment.
  response->prepare_payload();
  Write(std::move(response));
}

void HttpSession::Refuse(http::status status) {
  // 11 is HTTP/1.1; the request may have failed before its own version was parsed.
  auto response = std::make_shared<Response>(status, 11);
  response->set(http::field::content_type, "text/plain");
  response->keep_alive(false);
  response->body() = std::string(http::obsolete_reason(status));
  response->prepare_payload();
  Write(std::move(response));
}

void HttpSession::Write(std::shared_ptr<Response> response) {
  // async_write keeps only a reference to the message, so the callback holds the response until
  // the write is done.
  http::async_write(
      stream_, *response, [self = shared_from_this(), response](error_code ec, std::size_t) {
        if (ec) {
          self->context_.hub.Closed(self.get());
          return self->Shutdown();
        }
        if (!response->keep_alive()) {
          error_code ignored;
          self->stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
          return self->Drain();
        }
        self->Read();
      });
}

// Reads what the client still sends (a refused body) until it closes, so that closing
// with unread data does not reset the connection before the client has read the answer;
// bounded, so that a client cannot keep it busy.
void HttpSession::Drain() {
  constexpr size_t kMaxDrained = 4 * 1024 * 1024;
  stream_.expires_after(context_.settings.idleTimeout);
  stream_.async_read_some(boost::asio::buffer(drain_),
                          [self = shared_from_this()](error_code ec, std::size_t n) {
                            // Each read adds at most 4096 bytes, and each one renews the deadline;
                            // the total is what ends the loop for a client that keeps sending.
                            self->drained_ += n;
                            if (!ec && self->drained_ < kMaxDrained) return self->Drain();
                            self->context_.hub.Closed(self.get());
                            self->Shutdown();
                          });
}

void HttpSession::Shutdown() {
  error_code ignored;
  stream_.socket().close(ignored);
}

}  // namespace xq::server
