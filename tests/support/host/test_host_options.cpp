/*
 * Fills in host options and, when given a script, writes it to disk first. The clock holds a
 * reference to now, which must outlive every copy of the options.
 */
#include "tests/support/host/test_host_options.h"

#include <filesystem>
#include <fstream>

namespace xq::test {

DesktopHostOptions TestHostOptions(const std::string& data, const std::string& script,
                                   std::atomic<double>& now) {
  DesktopHostOptions options;
  options.dataFolder = data;
  options.clock = [&now] { return now.load(); };
  if (!script.empty()) {
    const std::filesystem::path file = std::filesystem::path(data) / "host_script.json";
    std::ofstream(file) << script;
    options.scriptFile = file;
  }
  return options;
}

}  // namespace xq::test
