#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/http/http_backend.h"
#include "framework/http/http_form.h"
#include "framework/http/http_request_data.h"

namespace xq {

// Runs HTTP requests without blocking: each starts at once on the backend and is polled by
// Update(), once per frame on the main thread, where it is reported exactly once through its
// completion callback.
class HttpManager {
 public:
  // `error` is nothing on success, the transport's error text, or TIMEOUT_ERROR.
  using OnHttpResponse =
      std::function<void(const std::optional<std::string>& error, const HttpTransfer& www)>;
  using OnProgress = std::function<void(float progress)>;
  // Seconds since the application started.
  using Clock = std::function<double()>;

  static constexpr const char* TIMEOUT_ERROR = "TimeOut";
  static constexpr float DEFAUT_TIMEOUT = 20.0f;

  HttpManager(std::unique_ptr<HttpBackend> backend, Clock clock);

  // The shared runner of the running world, made on first use and polled every frame by a
  // script on the object "HttpManager(Auto)", which survives scene loads; its clock is the
  // real time since start-up. Destroying that object forgets the runner (its transfers are
  // cancelled) and the next use makes a new one.
  static HttpManager& Ins();
  // How the next shared runner makes its backend (tests pass a fake); empty means libcurl.
  using BackendFactory = std::function<std::unique_ptr<HttpBackend>()>;
  static void SetSharedBackendFactory(BackendFactory factory);
  ~HttpManager();
  HttpManager(const HttpManager&) = delete;
  HttpManager& operator=(const HttpManager&) = delete;

  // A time-out of 0 or less never fires. Either callback may be empty. Past a limit the request
  // fails with a text that names it.
  void Get(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress, float timeOut,
           const HttpLimits& limits = {});
  void SimpleGet(const std::string& url, OnHttpResponse onResponse, OnProgress onProgress = {});
  void Post(const std::string& url, const HttpForm& form, OnHttpResponse onResponse,
            OnProgress onProgress, float timeOut, const HttpLimits& limits = {});
  void SimplePost(const std::string& url, const HttpForm& form, OnHttpResponse onResponse,
                  OnProgress onProgress = {});
  // Any method, headers and raw body.
  void Send(HttpRequestData outgoing, OnHttpResponse onResponse, OnProgress onProgress,
            float timeOut);

  // One frame's walk: reports finished and timed-out requests (a timed-out transfer is
  // cancelled), then gives every walked request's progress. Requests added by callbacks are
  // walked in the same frame.
  void Update();

  size_t PendingCount() const { return requests_.size(); }

 private:
  struct HttpRequest;

  void Report(HttpRequest& request, const std::optional<std::string>& error);
  static void ReportProgress(const HttpRequest& request);

  std::unique_ptr<HttpBackend> backend_;
  Clock clock_;
  std::vector<std::unique_ptr<HttpRequest>> requests_;
};

}  // namespace xq
