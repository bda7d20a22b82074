/*
 * Finds the template and scene files under a folder, checks each one in path order, and builds the
 * roots of those that gave a result. One headless world serves the whole run, so its log keeps
 * growing. A mark taken before each file tells which error lines belong to it. Check errors and
 * logged errors end up in the same list of problems.
 */
#include "runtime/testing/template_check.h"

#include <algorithm>

#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/test_world.h"

namespace rt::test {
namespace {

struct Entry {
  std::string logical;
  std::filesystem::path file;
};

std::vector<Entry> FindFiles(const std::filesystem::path& root) {
  std::vector<Entry> entries;
  // With the error code overloads a missing or unreadable folder does not throw: the walk ends
  // there and what was found so far is returned.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string relative = it->path().lexically_relative(root).generic_string();
    for (std::string_view ext : {std::string_view(".tpl.json"), std::string_view(".scene.json")}) {
      // The whole double extension is cut off, so "Scenes/Menu.scene.json" becomes "Scenes/Menu".
      if (relative.ends_with(ext))
        entries.push_back({relative.substr(0, relative.size() - ext.size()), it->path()});
    }
  }
  // The order of directory iteration is unspecified; sorting gives the same report order on each
  // run.
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.logical < b.logical; });
  return entries;
}

}  // namespace

TemplateReport CheckTemplates(const std::filesystem::path& assets) {
  TemplateReport report;
  World w({.assets = assets.string()});
  for (const Entry& entry : FindFiles(assets)) {
    ++report.filesChecked;
    const auto bytes = ReadFileBytes(entry.file);
    if (!bytes) {
      report.problems.push_back(entry.logical + ": cannot be read");
      continue;
    }
    // Taken before the check, so that errors logged while checking count as well as those from
    // building and stepping.
    const std::size_t logsBefore = w.Logs().size();
    const std::string text(bytes->begin(), bytes->end());
    Template::Checked checked = Template::Check(entry.logical, text, &w.world().resources());
    report.problems.insert(report.problems.end(), checked.errors.begin(), checked.errors.end());
    if (checked.result) {
      for (std::size_t i = 0; i < checked.result->roots().size(); ++i) {
        if (auto root = checked.result->Build(i)) Destroy(GameObject::Attach(std::move(root)));
      }
      w.Step();
    }
    // What instantiating logged (a hook that throws, say) counts too.
    const auto logs = w.Logs();
    for (std::size_t i = logsBefore; i < logs.size(); ++i) {
      if (logs[i].level == LogLevel::Error)
        report.problems.push_back(entry.logical + ": " + logs[i].text);
    }
  }
  return report;
}

}  // namespace rt::test
