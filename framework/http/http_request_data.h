#pragma once

#include <string>
#include <utility>
#include <vector>

namespace xq {

enum class HttpMethod { kGet, kPost };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What one request sends: the backend turns it into a transfer.
struct HttpRequestData {
  HttpMethod method = HttpMethod::kGet;
  std::string url;
  HttpHeaders headers;
  std::string body;  // POST only
};

}  // namespace xq
