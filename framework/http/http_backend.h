#pragma once

#include <memory>
#include <string>

#include "framework/http/http_request_data.h"

namespace xq {

// One HTTP exchange as the backend runs it. Destroying a transfer that is still running
// cancels it.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;

  virtual bool IsDone() const = 0;
  // Empty on success; the transport's error text, or "HTTP <status>" for an answer that is not
  // a success (a refusal, or a redirect that was not followed).
  virtual const std::string& Error() const = 0;
  virtual float Progress() const = 0;           // 0 to 1 of the response body; 1 once done
  virtual long StatusCode() const = 0;          // 0 until a response arrived
  virtual const std::string& Body() const = 0;  // the response text, or its raw bytes
};

// Starts transfers and moves them on when polled; it never blocks and never calls back.
// It must outlive every transfer it started.
class HttpBackend {
 public:
  virtual ~HttpBackend() = default;

  virtual std::unique_ptr<HttpTransfer> Start(const HttpRequestData& request) = 0;
  virtual void Poll() = 0;
};

}  // namespace xq
