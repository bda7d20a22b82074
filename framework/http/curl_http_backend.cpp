#include "framework/http/curl_http_backend.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <utility>

namespace xq {
namespace {

CURLM* Multi(void* handle) {
  return static_cast<CURLM*>(handle);
}

// The scheme curl reads from `url`, in lower case; empty when it does not parse.
std::string SchemeOf(const std::string& url) {
  std::string scheme;
  CURLU* parsed = curl_url();
  char* part = nullptr;
  if (parsed != nullptr &&
      curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
    scheme = part;
  }
  curl_free(part);
  curl_url_cleanup(parsed);
  return scheme;
}

class CurlTransfer final : public HttpTransfer {
 public:
  CurlTransfer(CURLM* multi, const HttpRequestData& request,
               const CurlHttpBackend::Options& options)
      : multi_(multi), easy_(curl_easy_init()), limits_(request.limits) {
    if (easy_ == nullptr) {
      Fail("could not create a transfer");
      return;
    }
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves TLS once a request began on it. A POST is not redirected at all:
    // curl would send it again elsewhere or, on 301 to 303, turn it into a GET without its
    // body whose answer would pass for the POST's; its 3xx is reported as a failure instead.
    if (request.method == HttpMethod::kGet) {
      curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR,
                       SchemeOf(request.url) == "http" ? "http,https" : "https");
      curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 5L);
    }
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    // Refuses an announced length over the cap before any byte of the body; OnProgress and
    // OnData keep the caps while the body arrives.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(limits_.maxReceivedBytes));
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, limits_.lowSpeedBytes);
    curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, limits_.lowSpeedSeconds);
    if (!options.trustedCaPem.empty()) {
      curl_blob authorities{const_cast<char*>(options.trustedCaPem.data()),
                            options.trustedCaPem.size(), CURL_BLOB_COPY};
      curl_easy_setopt(easy_, CURLOPT_CAINFO_BLOB, &authorities);
    }
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnData);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    for (const auto& [name, value] : request.headers) {
      headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
    }
    if (request.method == HttpMethod::kPost) {
      headers_ = curl_slist_append(headers_, "Expect:");  // no 100-continue round trip
      curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, request.body.data());
    }
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      Fail("could not start the transfer");
      return;
    }
    added_ = true;
  }

  ~CurlTransfer() override {
    if (added_) curl_multi_remove_handle(multi_, easy_);
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    curl_slist_free_all(headers_);
  }

  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  bool IsDone() const override { return done_; }
  const std::string& Error() const override { return error_; }
  float Progress() const override { return done_ ? 1.0f : progress_; }
  long StatusCode() const override { return status_; }
  const std::string& Body() const override { return body_; }

  void Finish(CURLcode result) {
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status_);
    if (result == CURLE_FILESIZE_EXCEEDED) overLimit_ = ReceivedCapText();
    if (!overLimit_.empty()) {
      Fail(overLimit_);
    } else if (result != CURLE_OK) {
      Fail(errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result));
    } else if (status_ >= 300) {  // a refusal, or a redirect that was not followed
      Fail("HTTP " + std::to_string(status_));
    } else {
      done_ = true;
    }
  }

 private:
  void Fail(std::string error) {
    error_ = std::move(error);
    done_ = true;
  }

  std::string ReceivedCapText() const {
    return "response larger than the cap of " + std::to_string(limits_.maxReceivedBytes) + " bytes";
  }

  // Decoded bytes; a short count makes curl stop the transfer.
  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    if (bytes > transfer.limits_.maxBodyBytes - transfer.body_.size()) {
      transfer.overLimit_ = "decoded response larger than the cap of " +
                            std::to_string(transfer.limits_.maxBodyBytes) + " bytes";
      return 0;
    }
    transfer.body_.append(data, bytes);
    return bytes;
  }

  // `downloaded` counts the body as it arrives, before any decoding; non-zero stops the transfer.
  static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t,
                        curl_off_t) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    if (static_cast<size_t>(downloaded) > transfer.limits_.maxReceivedBytes) {
      transfer.overLimit_ = transfer.ReceivedCapText();
      return 1;
    }
    if (downloadTotal > 0) {
      transfer.progress_ =
          static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(downloadTotal));
    }
    return 0;
  }

  CURLM* multi_;
  CURL* easy_;
  HttpLimits limits_;
  std::string overLimit_;  // why a limit stopped the transfer
  curl_slist* headers_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  bool added_ = false;
  bool done_ = false;
  float progress_ = 0;
  long status_ = 0;
  std::string error_;
  std::string body_;
};

}  // namespace

CurlHttpBackend::CurlHttpBackend(Options options) : options_(std::move(options)) {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

CurlHttpBackend::~CurlHttpBackend() {
  curl_multi_cleanup(Multi(multi_));
}

std::unique_ptr<HttpTransfer> CurlHttpBackend::Start(const HttpRequestData& request) {
  return std::make_unique<CurlTransfer>(Multi(multi_), request, options_);
}

void CurlHttpBackend::Poll() {
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CurlTransfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (transfer != nullptr) transfer->Finish(message->data.result);
  }
}

}  // namespace xq
