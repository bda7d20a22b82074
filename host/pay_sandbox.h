#pragma once
// The host's payment sandbox: a successful payment is reported to the game center the way a
// payment platform would, by a POST of {"orderId"} to the address the order carries in its
// "ext" "notify". Only loopback http addresses are contacted, so a test order can never make
// the host reach out to another machine.

#include <optional>
#include <string>

#include "framework/json/jtoken.h"

namespace xq {

struct PaidReport {
  std::string url;
  std::string orderId;
};

// What a payment answered with `answer` should report for the pay data `payData`: nothing
// when the answer is not {"Status": true}, the data has no text "orderId", or "ext" "notify"
// is missing or not a loopback http address (that last case is logged).
std::optional<PaidReport> PaidReportFor(const JObjectPtr& payData, const std::string& answer);

// True for "http://" addresses whose host is an IPv4 loopback literal (127.x.x.x) or [::1].
bool IsLoopbackHttpUrl(const std::string& url);

// Sends the report and waits for the answer (a few seconds at most); a failure is logged.
void SendPaidReport(const PaidReport& report);

}  // namespace xq
