#pragma once

#include <memory>

#include "framework/http/http_backend.h"

namespace xq {

// HTTP over libcurl's multi interface: transfers run only inside Poll(), which never waits.
// Redirects are followed (http and https only); TLS certificates are always verified.
class CurlHttpBackend final : public HttpBackend {
 public:
  CurlHttpBackend();
  ~CurlHttpBackend() override;
  CurlHttpBackend(const CurlHttpBackend&) = delete;
  CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

  std::unique_ptr<HttpTransfer> Start(const HttpRequestSpec& spec) override;
  void Poll() override;

 private:
  void* multi_;  // CURLM*, kept out of this header
};

}  // namespace xq
