#pragma once

#include <memory>
#include <string>

#include "framework/http/http_backend.h"

namespace xq {

// HTTP over libcurl's multi interface: transfers run only inside Poll(), which never waits.
// Only http and https are fetched. A GET follows redirects, but never from https to http; a
// POST follows none (its 3xx is a failure). TLS certificates are always verified.
class CurlHttpBackend final : public HttpBackend {
 public:
  struct Options {
    // PEM certificates of the authorities to trust in place of the system's; empty: the
    // system's.
    std::string trustedCaPem;
  };

  explicit CurlHttpBackend(Options options = {});
  ~CurlHttpBackend() override;
  CurlHttpBackend(const CurlHttpBackend&) = delete;
  CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

  std::unique_ptr<HttpTransfer> Start(const HttpRequestData& request) override;
  void Poll() override;

 private:
  Options options_;
  void* multi_;  // CURLM*, kept out of this header
};

}  // namespace xq
