/*
 * Keeps a list of running HTTP requests and settles them from a per-frame walk. Get and Post build
 * the request data and pass it to Send, which starts the transfer and stores it with its callbacks
 * and start time. Update then polls the backend, takes finished or expired requests off the list
 * and reports them. Callbacks run inside Update, so they may start new requests while the walk is
 * under way.
 */
#include "framework/http/http_manager.h"

#include <utility>

#include "runtime/core/guard.h"

namespace xq {

// Owns its transfer, so dropping the request also cancels a transfer that is still running.
struct HttpManager::HttpRequest {
  std::unique_ptr<HttpTransfer> transfer;
  OnHttpResponse onDone;
  OnProgress onProgress;
  float AddTime = 0;
  float TimeOut = 0;
};

HttpManager::HttpManager(std::unique_ptr<HttpBackend> backend, Clock clock)
    : backend_(std::move(backend)), clock_(std::move(clock)) {}

// Transfers go before the backend that runs them.
HttpManager::~HttpManager() {
  requests_.clear();
}

void HttpManager::Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress,
                      float timeOut, const HttpLimits& limits) {
  Send(HttpRequestData{HttpMethod::kGet, url, {}, {}, limits}, std::move(onResponse),
       std::move(onProgress), timeOut);
}

void HttpManager::SimpleGet(const std::string& url, OnHttpResponse onResponse,
                            OnProgress onProgress) {
  Get(url, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Post(const std::string& url, const HttpForm& form, OnHttpResponse onResponse,
                       OnProgress onProgress, float timeOut, const HttpLimits& limits) {
  HttpRequestData outgoing{HttpMethod::kPost,
                           url,
                           {{"Content-Type", std::string(HttpForm::kContentType)}},
                           form.Encode(),
                           limits};
  Send(std::move(outgoing), std::move(onResponse), std::move(onProgress), timeOut);
}

void HttpManager::SimplePost(const std::string& url, const HttpForm& form,
                             OnHttpResponse onResponse, OnProgress onProgress) {
  Post(url, form, std::move(onResponse), std::move(onProgress), DEFAUT_TIMEOUT);
}

void HttpManager::Send(HttpRequestData outgoing, OnHttpResponse onResponse, OnProgress onProgress,
                       float timeOut) {
  auto request = std::make_unique<HttpRequest>();
  request->transfer = backend_->Start(outgoing);
  request->onDone = std::move(onResponse);
  request->onProgress = std::move(onProgress);
  // Stamped on the same clock that Update reads; the time-out counts from here, whether or not any
  // data has arrived.
  request->AddTime = static_cast<float>(clock_());
  request->TimeOut = timeOut;
  requests_.push_back(std::move(request));
}

void HttpManager::Update() {
  backend_->Poll();
  const double now = clock_();
  // The size is read again on each pass because callbacks can append requests. `request` refers to
  // the heap object rather than the vector slot, so it stays valid when an append reallocates the
  // list.
  for (size_t i = 0; i < requests_.size();) {
    HttpRequest& request = *requests_[i];
    const bool done = request.transfer->IsDone();
    // A finished transfer wins over an expired time-out, so an answer that arrives in the same
    // poll is still delivered. With AddTime 100 and TimeOut 20, a running request expires at the
    // first Update where the clock reads 120 or more.
    const bool timedOut = !done && request.TimeOut > 0 && now - request.AddTime >= request.TimeOut;
    if (!done && !timedOut) {
      ReportProgress(request);
      ++i;
      continue;
    }
    // Out of the list before any callback runs, so it is reported once even if one throws.
    std::unique_ptr<HttpRequest> finished = std::move(requests_[i]);
    // The next request slides into slot i, so i is not advanced on this path.
    requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
    if (done) {
      const std::string& error = finished->transfer->Error();
      Report(*finished, error.empty() ? std::nullopt : std::optional<std::string>(error));
    } else {
      Report(*finished, std::string(TIMEOUT_ERROR));
    }
    // The last progress follows the completion callback: 1 for a finished transfer, the share
    // reached for a timed-out one. `finished` is destroyed right after.
    ReportProgress(*finished);
  }
}

// The transfer passed to the callback lives only until Update ends this pass, so a callback must
// copy what it wants to keep of the body.
void HttpManager::Report(HttpRequest& request, const std::optional<std::string>& error) {
  if (request.onDone)
    rt::Guarded("an HTTP response callback", [&] { request.onDone(error, *request.transfer); });
}

void HttpManager::ReportProgress(const HttpRequest& request) {
  if (request.onProgress) {
    rt::Guarded("an HTTP progress callback",
                [&] { request.onProgress(request.transfer->Progress()); });
  }
}

}  // namespace xq
