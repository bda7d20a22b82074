/*
 * Compares, file by file, the methods that the carried component types offer with the methods that
 * the file's events name. UseOf parses a file and walks its node trees through CollectNode, which
 * passes each component to CollectBindings; both fill one FileUse. UnboundHandlers then reports
 * what is offered but neither bound nor listed as an exception. Matching goes by type name and not
 * by node, so one event binding a method covers all nodes of that type in the file.
 */
#include "tools/lint/handler_bindings.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "framework/json/jtoken.h"
#include "runtime/core/component.h"
#include "runtime/core/methods.h"
#include "runtime/core/registry.h"

namespace xq::lint {
namespace {

// Handlers that no control binds on purpose, each with its reason; the lint's one exception
// list. "*" stands for every handler of the type.
struct Unbound {
  std::string_view type;
  std::string_view method;
  std::string_view reason;
};
constexpr Unbound kUnboundOnPurpose[] = {
    {"ShowByMode", "ShowViewRecord", "the table broadcasts it when it turns into a replay"},
    {"GameBoard", "OnRestartClick", "the daily endgame's result dialog calls it"},
    {"GameBoard", "OnEndGameWxShareClick", "its button's show rule is always false"},
    {"GameBoard", "OnResetClick", "a row of the menu box (UI/GameBoard/MenuBox) runs it"},
    {"GameBoard", "OnGiveUpClick", "a row of the menu box runs it"},
    {"GameBoard", "OnDrawClick", "a row of the menu box runs it"},
    {"GameBoard", "OnShareClick", "a row of the menu box runs it"},
    {"GameBoard", "OnRecordShareClick", "a row of the menu box runs it"},
    {"KVPassUI", "ShowFindPassword", "the find-password button's handler opens it on TV builds"},
    {"LocalGameOverDialog", "OnGiveUpClick", "a TV focus step of a layout with a give-up button"},
    {"OnlineGameOverDialog", "OnShareClick", "sharing only tips that it is not available"},
};

// An exception holds in every file that carries the type, as the file plays no part in the match.
// Both names are compared exactly, case included.
bool OnPurpose(std::string_view type, std::string_view method) {
  for (const Unbound& u : kUnboundOnPurpose) {
    if (u.type == type && (u.method == "*" || u.method == method)) return true;
  }
  return false;
}

// What one file holds, filled during the walk and compared afterwards, since an event may name a
// component that sits on a node visited later.
struct FileUse {
  std::map<std::string, std::string> carried;  // component type -> the first node carrying it
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> bound;  // type -> methods
};

// Every event entry anywhere in a value ({"target", "type", "method"}), however deep in
// records and lists.
void CollectBindings(const JTokenPtr& value, FileUse& use) {
  if (value->IsArray()) {
    for (const JTokenPtr& item : value->AsArray()) CollectBindings(item, use);
    return;
  }
  if (!value->IsObject()) return;
  const JObjectPtr object = value->AsObject();
  const JTokenPtr method = object["method"];
  // A string under "method" is what makes an object an event entry; its "target" is not looked at.
  if (method->IsString()) use.bound[object["type"]->OptString()].insert(method->AsString());
  // The walk goes on below an event entry too, so entries nested inside one are found.
  for (const auto& [key, member] : *object) CollectBindings(member, use);
}

// Walks a node before its children. `path` already includes the node's own name: a root "Panel"
// with a child "Menu" holding "Ok" gives "Panel/Menu/Ok".
void CollectNode(const JObjectPtr& node, const std::string& path, FileUse& use) {
  for (const JTokenPtr& component : node["components"]->OptArray()) {
    const std::string type = component["type"]->OptString();
    // emplace leaves an existing entry alone, so problems name the first node in walking order
    // that carries the type.
    if (!type.empty()) use.carried.emplace(type, path);
    // Done even for a component without a type, since its events can still bind handlers of
    // others.
    CollectBindings(component, use);
  }
  for (const JTokenPtr& child : node["children"]->OptArray()) {
    const JObjectPtr childNode = child->OptObject(nullptr);
    // A child that is no object is passed over and the walk goes on with its siblings.
    if (!childNode) continue;
    const std::string name = childNode["name"]->OptString();
    CollectNode(childNode, path.empty() ? name : path + "/" + name, use);
  }
}

// Returns nothing when the text does not parse to an object. A file that parses but has no nodes
// gives an empty FileUse instead, which leads to no problems.
std::optional<FileUse> UseOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  JObjectPtr top;
  try {
    top = JObject::Parse(text.str());
  } catch (const JsonException&) {
    return std::nullopt;
  }
  if (!top) return std::nullopt;
  FileUse use;
  std::vector<JObjectPtr> roots;
  // A single "root" and a list of "roots" are both accepted, and a file with both has all of them
  // walked.
  if (const JObjectPtr root = top["root"]->OptObject(nullptr)) roots.push_back(root);
  for (const JTokenPtr& root : top["roots"]->OptArray()) {
    if (const JObjectPtr node = root->OptObject(nullptr)) roots.push_back(node);
  }
  for (const JObjectPtr& root : roots) CollectNode(root, root["name"]->OptString(), use);
  return use;
}

// The methods a component type offers to data; none for an unknown type (the load check
// reports it).
std::vector<std::string> OfferedMethods(const std::string& type) {
  // The method table is taken from an instance, so one is created just for this question. The
  // names are copied into strings and outlive both the instance and the table.
  const std::unique_ptr<rt::Component> component = rt::ComponentRegistry::Create(type);
  if (!component) return {};
  const rt::MethodTable table = rt::MethodTable::Of(*component);
  std::vector<std::string> names;
  for (const auto& method : table.methods()) names.push_back(method.name);
  return names;
}

// Turns "<assets>/UI/GameBoard/MenuBox.tpl.json" into "UI/GameBoard/MenuBox". generic_string gives
// forward slashes on every platform.
std::string LogicalName(const std::filesystem::path& assets, const std::filesystem::path& file) {
  std::string name = file.lexically_relative(assets).generic_string();
  for (std::string_view suffix : {".tpl.json", ".scene.json"}) {
    if (name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
  }
  return name;
}

}  // namespace

// Throws std::filesystem::filesystem_error when `assets` is not a folder that can be opened.
std::vector<std::string> UnboundHandlers(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && (name.ends_with(".tpl.json") || name.ends_with(".scene.json"))) {
      files.push_back(entry.path());
    }
  }
  // Directory iteration has no specified order; sorting makes the report the same from run to run.
  std::sort(files.begin(), files.end());
  // Kept across files so that a type's methods are worked out once. An unknown type is remembered
  // as an empty list and is not tried again.
  std::map<std::string, std::vector<std::string>> offeredByType;
  std::vector<std::string> problems;
  for (const auto& file : files) {
    const std::optional<FileUse> use = UseOf(file);
    if (!use) continue;
    for (const auto& [type, node] : use->carried) {
      auto offered = offeredByType.find(type);
      if (offered == offeredByType.end()) {
        offered = offeredByType.emplace(type, OfferedMethods(type)).first;
      }
      // A type without any event in the file has no entry here, and then all its methods count as
      // unbound. If a type offers OnA and OnB and the events name only OnA, one line is reported,
      // for OnB.
      const auto bound = use->bound.find(type);
      for (const std::string& method : offered->second) {
        if (bound != use->bound.end() && bound->second.contains(method)) continue;
        if (OnPurpose(type, method)) continue;
        problems.push_back(LogicalName(assets, file) + ": node " + node + ": " + type + "." +
                           method + " is bound by no control");
      }
    }
  }
  return problems;
}

}  // namespace xq::lint
