/*
 * Decides whether a payment answer calls for a report and, as a separate step, posts that report.
 * PaidReportFor reads the answer and the pay data and passes the address through
 * IsLoopbackHttpUrl, which lets libcurl take it apart and tests the host as a literal. The
 * PaidReport it returns holds its own strings, so it can be sent later. SendPaidReport blocks and
 * does not test the address again, so give it only what PaidReportFor returned.
 */
#include "host/pay_sandbox.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

#include "runtime/core/log.h"

namespace xq {
namespace {

constexpr long kTimeoutMs = 5000;

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Copies the part out so that curl's own buffer can be freed here; a part the address lacks gives
// nothing.
std::optional<std::string> UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string out(text);
  curl_free(text);
  return out;
}

bool IsLoopbackHost(std::string host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr v6{};
    return inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &v6) == 1 &&
           IN6_IS_ADDR_LOOPBACK(&v6);
  }
  in_addr v4{};
  return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

// libcurl takes a smaller count as a write error and would end the transfer.
size_t Discard(char*, size_t size, size_t count, void*) {
  return size * count;
}

}  // namespace

bool IsLoopbackHttpUrl(const std::string& url) {
  const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return false;
  const auto scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  const auto host = UrlPart(parsed.get(), CURLUPART_HOST);
  return scheme == "http" && host && IsLoopbackHost(*host);
}

std::optional<PaidReport> PaidReportFor(const JObjectPtr& payData, const std::string& answer) {
  if (!JObject::OptParse(answer)["Status"]->GetBool().value_or(false) || !payData)
    return std::nullopt;
  const std::optional<std::string> orderId = payData["orderId"]->GetString();
  const std::optional<std::string> notify = payData["ext"]->OptObject()["notify"]->GetString();
  if (!orderId || !notify) return std::nullopt;
  if (!IsLoopbackHttpUrl(*notify)) {
    rt::Log::Warning(
        "DesktopHost: a payment is not reported to an address that is not a loopback http "
        "address");
    return std::nullopt;
  }
  return PaidReport{*notify, *orderId};
}

void SendPaidReport(const PaidReport& report) {
  const std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    rt::Log::Error("DesktopHost: cannot report a payment: no HTTP handle");
    return;
  }
  const JObjectPtr body = JObject::New();
  body->Add("orderId", report.orderId);
  const std::string text = body->ToString();
  const std::unique_ptr<curl_slist, ListDeleter> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"));
  CURL* h = easy.get();
  curl_easy_setopt(h, CURLOPT_URL, report.url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http");
  // Proxy settings from the environment are ignored; through a proxy, the loopback address would
  // mean the proxy's machine.
  curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
  // A redirect could lead away from the loopback address that was checked.
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, kTimeoutMs);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  // libcurl keeps only the pointer, so `text` must outlive the transfer.
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, text.c_str());
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.size()));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Discard);
  const CURLcode code = curl_easy_perform(h);
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  if (code != CURLE_OK) {
    rt::Log::Warning(std::string("DesktopHost: the payment report failed: ") +
                     curl_easy_strerror(code));
  } else if (status >= 400) {
    rt::Log::Warning("DesktopHost: the payment report was refused with HTTP " +
                     std::to_string(status));
  }
}

}  // namespace xq
