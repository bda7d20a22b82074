#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/json/jtoken.h"

namespace xq::test {

// An "application/x-www-form-urlencoded" body of the fields, every byte but letters and
// digits escaped.
std::string FormBody(const std::map<std::string, std::string>& fields);

// A form POST to the server's HTTP port; the answer parsed (null when it is not an object).
JObjectPtr PostForm(uint16_t port, const std::string& path,
                    const std::map<std::string, std::string>& fields);

// The fields every account-pass request carries, for the device.
std::map<std::string, std::string> PassFields(const std::string& device,
                                              std::map<std::string, std::string> more = {});

}  // namespace xq::test
