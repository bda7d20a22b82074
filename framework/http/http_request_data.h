#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace xq {

enum class HttpMethod { kGet, kPost };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What one transfer may take, set per kind of request: a peer cannot fill memory or hold a
// transfer open for ever by sending too much or nothing at all.
struct HttpLimits {
  // The response body as it arrives (compressed or not), and once decoded.
  std::size_t maxReceivedBytes = 32 << 20;
  std::size_t maxBodyBytes = 32 << 20;
  // A transfer slower than lowSpeedBytes a second for lowSpeedSeconds fails, so a dead one
  // ends even without a time-out; 0 seconds turns the check off.
  long lowSpeedBytes = 1;
  long lowSpeedSeconds = 60;
};

// What one request sends: the backend turns it into a transfer.
struct HttpRequestData {
  HttpMethod method = HttpMethod::kGet;
  std::string url;
  HttpHeaders headers;
  std::string body;  // POST only
  HttpLimits limits = {};
};

}  // namespace xq
