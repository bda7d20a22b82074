// xq-templates: the client's screen templates seen from outside, with every screen component
// of the framework and of the client core linked in.
//   xq-templates check DIR        loads and instantiates every template and scene under DIR,
//                                 once with the text tables of each language folder (so that
//                                 every text key the templates name exists in every language;
//                                 once without tables when DIR has no language folder),
//                                 and that every click sound comes before the control it
//                                 sounds for; one line per problem, exit 1 when there is any
//   xq-templates lint DIR SRC...  what the client's code and templates must agree on: every
//                                 handler a screen component offers bound in each template
//                                 carrying it, the templates and text keys the sources below
//                                 SRC name present (keys in every language), every
//                                 "Localization" row in every language; the load check once
//   xq-templates dump DIR PATH    the object tree of the template (or scene) PATH, headless
// Exit 2 for bad usage.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/localization/localized_dict.h"
#include "framework/ui/audio/auto_audio_btn.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/gameobject.h"
#include "runtime/testing/template_check.h"
#include "runtime/testing/test_world.h"
#include "runtime/ui/canvas.h"
#include "runtime/ui/pointer_events.h"
#include "table/game/current_game.h"
#include "tools/lint/code_names.h"
#include "tools/lint/handler_bindings.h"
#include "tools/lint/language_texts.h"
#include "tools/lint/source_literals.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: xq-templates check DIR | xq-templates lint DIR SRC... | "
               "xq-templates dump DIR PATH\n");
  return 2;
}

// Adds the three text tables of one language, read straight from the folder.
bool LoadTables(const std::filesystem::path& folder) {
  for (const char* table : {"UIPrefabText", "ClientScriptText", "KavoText"}) {
    const auto bytes = rt::ReadFileBytes(folder / (std::string(table) + ".json"));
    if (!bytes) continue;
    const std::string_view json(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!xq::LocalizedDict::Ins().AddTable(table, json)) return false;
  }
  return true;
}

// The path of `go` below `root` ("Row/Close").
std::string PathBelow(const rt::GameObject& root, const rt::GameObject& go) {
  std::string path;
  for (const rt::GameObject* at = &go; at != &root; at = at->transform().parent()->gameObject()) {
    path = path.empty() ? at->name() : at->name() + "/" + path;
  }
  return path;
}

// A click reaches an object's handlers in component order, and a press that closes its screen
// destroys the object's later components at once: a click sound after its control is silent
// exactly when the control closes the screen.
std::vector<std::string> SilentClickSounds(const std::filesystem::path& dir) {
  std::vector<std::string> problems;
  rt::test::World w({.assets = dir.string()});
  rt::GameObject* canvas = rt::GameObject::Create("Canvas");
  canvas->AddComponent<rt::Canvas>();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string file = std::filesystem::relative(entry.path(), dir).generic_string();
    constexpr std::string_view kSuffix = ".tpl.json";
    if (!entry.is_regular_file() || !file.ends_with(kSuffix)) continue;
    const std::string logical = file.substr(0, file.size() - kSuffix.size());
    auto tpl = rt::Assets::Load<rt::Template>(logical);
    rt::GameObject* copy = tpl ? rt::Instantiate(*tpl, &canvas->transform()) : nullptr;
    if (!copy) continue;  // the load check reports it
    for (xq::AutoAudioBtn* sound : copy->GetComponentsInChildren<xq::AutoAudioBtn>(true)) {
      rt::GameObject& go = *sound->gameObject();
      for (rt::Component* c : go.components()) {
        if (c == sound) break;
        if (dynamic_cast<rt::IPointerClickHandler*>(c)) {
          problems.push_back(logical + ": " + PathBelow(*copy, go) +
                             ": AutoAudioBtn must come before the control it sounds for");
          break;
        }
      }
    }
    rt::Destroy(copy);
  }
  return problems;
}

// The templates checked once with the text tables loaded (none when `tables` is empty); the
// number of problems.
size_t CheckWithTables(const std::filesystem::path& dir, const std::string& label,
                       const std::filesystem::path& tables) {
  xq::LocalizedDict::Ins().UnLoad();
  if (!tables.empty() && !LoadTables(tables)) {
    std::printf("%s: the text tables do not load\n", label.c_str());
    return 1;
  }
  const rt::test::TemplateReport report = rt::test::CheckTemplates(dir);
  for (const std::string& problem : report.problems) {
    std::printf("%s: %s\n", label.c_str(), problem.c_str());
  }
  std::printf("%s: %d files checked, %zu problems\n", label.c_str(), report.filesChecked,
              report.problems.size());
  return report.problems.size();
}

int Check(const std::filesystem::path& dir) {
  size_t problems = 0;
  bool anyLanguage = false;
  for (const char* language : {"zh", "zht", "en", "vi"}) {
    if (!std::filesystem::is_directory(dir / language)) continue;
    anyLanguage = true;
    problems += CheckWithTables(dir, language, dir / language);
  }
  // A folder without language folders is still checked, once, without text tables.
  if (!anyLanguage) problems += CheckWithTables(dir, "no language", {});
  xq::LocalizedDict::Ins().UnLoad();
  for (const std::string& problem : SilentClickSounds(dir)) {
    std::printf("%s\n", problem.c_str());
    ++problems;
  }
  return problems == 0 ? 0 : 1;
}

int Lint(const std::filesystem::path& dir, const std::vector<std::filesystem::path>& sources) {
  std::vector<std::string> problems;
  const auto add = [&problems](std::vector<std::string> more) {
    problems.insert(problems.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
  };
  const xq::lint::LanguageTexts texts(dir);
  add(texts.problems());
  // The loader's own checks (required references among them), once: the text keys of the
  // templates in every language are the check command's.
  xq::LocalizedDict::Ins().UnLoad();
  LoadTables(dir / xq::lint::kLanguages[0]);
  add(rt::test::CheckTemplates(dir).problems);
  xq::LocalizedDict::Ins().UnLoad();
  add(xq::lint::UnboundHandlers(dir));
  {
    rt::test::World w({.assets = dir.string()});
    const auto loads = [](const std::string& path) {
      return rt::Assets::Load<rt::Template>(path) != nullptr;
    };
    add(xq::lint::MissingNames(xq::lint::LiteralsBelow(sources), texts, loads,
                               xq::lint::ClientKeyFamilies()));
  }
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  std::printf("lint: %zu problems\n", problems.size());
  return problems.empty() ? 0 : 1;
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
  // The table's templates open only with a game set up (parts of them show by its mode):
  // they are checked as at a game against the engine.
  xq::CurrentGame::Info = std::make_shared<xq::GameInfo>();  // a local game by default
  if (argc < 3 || !std::filesystem::is_directory(argv[2])) return Usage();
  const std::string_view command = argv[1];
  if (command == "check" && argc == 3) return Check(argv[2]);
  if (command == "dump" && argc == 4) return Dump(argv[2], argv[3]);
  if (command == "lint" && argc >= 4) {
    std::vector<std::filesystem::path> sources(argv + 3, argv + argc);
    for (const auto& source : sources) {
      if (!std::filesystem::exists(source)) return Usage();
    }
    return Lint(argv[2], sources);
  }
  return Usage();
}
