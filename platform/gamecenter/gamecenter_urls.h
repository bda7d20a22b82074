#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace xq {

// Percent-encodes everything but the unreserved characters of RFC 3986, so that a value holding
// "&", "#", "?" or a space cannot add or change parameters of the page it is sent to.
std::string PercentEncode(std::string_view value);

// The address of one service action: "Report.Upload" goes to <base>/api/report/upload.
std::string ApiUrl(std::string_view base, std::string_view action);

struct QueryParam {
  std::string_view name;
  std::string_view value;
};

// <base><path>?name=value&... with every value percent-encoded.
std::string PageUrl(std::string_view base, std::string_view path,
                    std::initializer_list<QueryParam> params);

}  // namespace xq
