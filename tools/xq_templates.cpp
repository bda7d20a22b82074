// xq-templates: the client's screen templates seen from outside, with every screen component
// of the framework linked in.
//   xq-templates check DIR        loads and instantiates every template and scene under DIR,
//                                 once with the text tables of each language folder (so that
//                                 every text key the templates name exists in every language);
//                                 one line per problem, exit 1 when there is any
//   xq-templates dump DIR PATH    the object tree of the template (or scene) PATH, headless
// Exit 2 for bad usage.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/localization/localized_dict.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/template_check.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: xq-templates check DIR | xq-templates dump DIR PATH\n");
  return 2;
}

// The three text tables of one language, read straight from the folder.
bool LoadTables(const std::filesystem::path& folder) {
  xq::LocalizedDict::Ins().UnLoad();
  for (const char* table : {"UIPrefabText", "ClientScriptText", "KavoText"}) {
    const auto bytes = rt::ReadFileBytes(folder / (std::string(table) + ".json"));
    if (!bytes) continue;
    const std::string_view json(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!xq::LocalizedDict::Ins().AddTable(table, json)) return false;
  }
  return true;
}

int Check(const std::filesystem::path& dir) {
  size_t problems = 0;
  for (const char* language : {"zh", "zht", "en", "vi"}) {
    if (!std::filesystem::is_directory(dir / language)) continue;
    if (!LoadTables(dir / language)) {
      std::printf("%s: the text tables do not load\n", language);
      ++problems;
      continue;
    }
    const rt::test::TemplateReport report = rt::test::CheckTemplates(dir);
    for (const std::string& problem : report.problems) std::printf("%s: %s\n", language, problem.c_str());
    std::printf("%s: %d files checked, %zu problems\n", language, report.filesChecked,
                report.problems.size());
    problems += report.problems.size();
  }
  xq::LocalizedDict::Ins().UnLoad();
  return problems == 0 ? 0 : 1;
}

int Dump(const std::string& dir, std::string_view path) {
  rt::test::World w({.assets = dir});
  if (path.starts_with("Scenes/")) {
    w.LoadScene(path);
    std::printf("%s", w.Dump().c_str());
    return 0;
  }
  auto tpl = rt::Assets::Load<rt::Template>(path);
  if (!tpl) {
    std::fprintf(stderr, "no template %.*s\n", static_cast<int>(path.size()), path.data());
    return 1;
  }
  rt::GameObject* canvas = rt::GameObject::Create("Canvas");
  canvas->AddComponent<rt::Canvas>();
  rt::GameObject* copy = rt::Instantiate(*tpl, &canvas->transform());
  w.Step();
  std::printf("%s", w.Dump("Canvas/" + (copy ? copy->name() : std::string())).c_str());
  return copy ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || !std::filesystem::is_directory(argv[2])) return Usage();
  const std::string_view command = argv[1];
  if (command == "check" && argc == 3) return Check(argv[2]);
  if (command == "dump" && argc == 4) return Dump(argv[2], argv[3]);
  return Usage();
}
