#pragma once
// Checks a folder of packaged assets: every template (.tpl.json) and scene (.scene.json) is
// loaded with all its checks and then instantiated in a headless world, whose hooks run.

#include <filesystem>
#include <string>
#include <vector>

namespace rt::test {

struct TemplateReport {
  int filesChecked = 0;
  std::vector<std::string> problems;  // one line each, "<logical path>: ..."
};

// Needs that no world is running: it runs its own.
TemplateReport CheckTemplates(const std::filesystem::path& assets);

}  // namespace rt::test
