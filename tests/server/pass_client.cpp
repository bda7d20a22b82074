/*
 * Builds the form requests for the server's account-pass routes and reads the answers as JSON.
 * PassFields completes a map of fields, which a caller can hand to PostForm; that encodes the map
 * through FormBody and posts it. No state is kept between calls.
 */
#include "tests/server/pass_client.h"

#include <cctype>
#include <cstdio>

#include "tests/server/http_probe.h"

namespace xq::test {

std::string FormBody(const std::map<std::string, std::string>& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    for (const std::string* part : {&name, &value}) {
      // Unsigned, because std::isalnum is undefined for negative values and a byte such as 0xE6
      // must print as "%E6". A space becomes "%20", not "+".
      for (const unsigned char c : *part) {
        if (std::isalnum(c)) {
          body += static_cast<char>(c);
        } else {
          char escape[4];
          std::snprintf(escape, sizeof escape, "%%%02X", c);
          body += escape;
        }
      }
      if (part == &name) body += '=';
    }
  }
  return body;
}

JObjectPtr PostForm(uint16_t port, const std::string& path,
                    const std::map<std::string, std::string>& fields) {
  return JObject::OptParse(HttpRequest(port, "POST", path, FormBody(fields)).body, nullptr);
}

std::map<std::string, std::string> PassFields(const std::string& device,
                                              std::map<std::string, std::string> more) {
  // emplace keeps an entry that is already there, so a test can pass its own appid, device or
  // version in `more`.
  more.emplace("appid", "xiangqi-desktop");
  more.emplace("device", device);
  more.emplace("version", "1000000");
  return more;
}

}  // namespace xq::test
