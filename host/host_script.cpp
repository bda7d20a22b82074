/*
 * Reads a host script from JSON into a HostScript, checking everything on the way so that the host
 * never starts on a half-understood script. Parse goes through unmap, answers and options in turn;
 * ReadFunc picks the allowed shape of an answer from the function's kind, and ReadAnswer checks
 * its fields. The first problem ends the reading with a HostScriptError that says where it lies.
 */
#include "host/host_script.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "host/host_functions.h"

namespace xq {
namespace {

[[noreturn]] void Refuse(const std::string& problem) {
  throw HostScriptError("host script: " + problem);
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}

// Makes a misspelt key an error instead of a setting that silently has no effect. `where` only
// serves the message.
void CheckKeys(const JObject& object, std::initializer_list<std::string_view> known,
               const std::string& where) {
  for (const auto& [key, value] : object) {
    bool found = false;
    for (std::string_view name : known) found = found || key == name;
    if (!found) Refuse("unknown key " + Quoted(key) + " in " + where);
  }
}

JObjectPtr ObjectAt(const JTokenPtr& token, const std::string& where) {
  if (!token->IsObject()) Refuse(where + " must be an object");
  return token->AsObject();
}

// Callback answers may be delayed, held back or sent twice; direct results may not.
HostAnswer ReadAnswer(const JTokenPtr& token, const HostFunc& func, const std::string& where) {
  const JObjectPtr object = ObjectAt(token, where);
  const bool direct = func.kind == HostFuncKind::Text || func.kind == HostFuncKind::JsonText ||
                      func.kind == HostFuncKind::Bool;
  if (direct) {
    CheckKeys(*object, {"value", "text"}, where);
  } else {
    CheckKeys(*object, {"value", "text", "delay", "never", "twice"}, where);
  }
  HostAnswer answer;
  // A missing key reads as a None token, not a null pointer, so these can be tested without a
  // check.
  const JTokenPtr value = (*object)["value"];
  const JTokenPtr text = (*object)["text"];
  if (!value->IsNone() && !text->IsNone()) Refuse(where + " has both \"value\" and \"text\"");
  if (!value->IsNone()) {
    answer.value = value;
    // Only a Text function gets a string bare: the value "abc" gives abc there, but "abc" with its
    // quotes for a callback or a JsonText function, whose receiver expects JSON.
    answer.content =
        func.kind == HostFuncKind::Text && value->IsString() ? value->AsString() : JsonText(*value);
  } else if (!text->IsNone()) {
    if (!text->IsString()) Refuse(where + ": \"text\" must be a string");
    answer.content = text->AsString();
  }
  // A text answer has no value and fails here too. The host relies on this when it calls AsBool on
  // the scripted value.
  if (func.kind == HostFuncKind::Bool && !(answer.value && answer.value->IsBool())) {
    Refuse(where + " must be {\"value\": true or false}");
  }
  const JTokenPtr delay = (*object)["delay"];
  if (!delay->IsNone()) {
    if (!delay->IsNumber() || delay->AsDouble() < 0)
      Refuse(where + ": \"delay\" must be seconds, 0 or more");
    answer.delay = delay->AsDouble();
  }
  // Both flags go through the same check; each pair joins a key to the field it sets, and a
  // missing key leaves the field false.
  for (const auto& [flag, field] :
       {std::pair{"never", &answer.never}, std::pair{"twice", &answer.twice}}) {
    const JTokenPtr on = (*object)[flag];
    if (on->IsNone()) continue;
    if (!on->IsBool()) Refuse(where + ": " + Quoted(flag) + " must be true or false");
    *field = on->AsBool();
  }
  // {"never": true} is enough by itself, since no content will be sent.
  if (value->IsNone() && text->IsNone() && !answer.never) {
    Refuse(where + " needs \"value\" or \"text\"");
  }
  return answer;
}

// The reference is into the static function table, so it outlives the script.
const HostFunc& KnownFunc(std::string_view name) {
  const HostFunc* func = FindHostFunc(name);
  if (!func) Refuse("unknown function " + Quoted(name));
  return *func;
}

ScriptedFunc ReadFunc(const std::string& name, const JTokenPtr& token) {
  const HostFunc& func = KnownFunc(name);
  const std::string where = "the answer of " + Quoted(name);
  ScriptedFunc scripted;
  switch (func.kind) {
    case HostFuncKind::Setup:
    case HostFuncKind::Plain:
      // Refuse does not return, so this cannot run on into the next case.
      Refuse(Quoted(name) + " gives no answer");
    case HostFuncKind::Advert: {
      const JObjectPtr object = ObjectAt(token, where);
      CheckKeys(*object, {"start", "finish"}, where);
      // Either half may be left out. An unset `start` or `finish` tells the host to use its
      // default for that half.
      if (!(*object)["start"]->IsNone()) {
        scripted.start =
            ReadAnswer((*object)["start"], func, "the start answer of " + Quoted(name));
      }
      if (!(*object)["finish"]->IsNone()) {
        scripted.finish =
            ReadAnswer((*object)["finish"], func, "the finish answer of " + Quoted(name));
      }
      break;
    }
    // Takes Text, JsonText, Bool and Callback, and so sets `answer` for each of them.
    default:
      scripted.answer = ReadAnswer(token, func, where);
  }
  return scripted;
}

std::string OptionText(const JTokenPtr& token, std::string_view key) {
  if (!token->IsString()) Refuse("option " + Quoted(key) + " must be a string");
  return token->AsString();
}

}  // namespace

std::string JsonText(const JToken& value) {
  JsonWriter writer;
  writer.SetValidate(false);  // a scalar on its own is valid JSON text too
  value.Write(writer);
  return writer.TakeText();
}

HostScript HostScript::Parse(std::string_view json) {
  JTokenPtr root;
  // Parser errors are turned into HostScriptError, so a caller has one type to catch for a bad
  // script.
  try {
    root = JToken::Parse(json);
  } catch (const JsonException& e) {
    Refuse(std::string("not valid JSON: ") + e.what());
  }
  if (!root || !root->IsObject()) Refuse("the script must be a JSON object");
  const JObjectPtr script = root->AsObject();
  CheckKeys(*script, {"unmap", "answers", "options"}, "the script");

  HostScript result;
  const JTokenPtr unmap = (*script)["unmap"];
  if (!unmap->IsNone()) {
    if (!unmap->IsArray()) Refuse("\"unmap\" must be a list of function names");
    for (const JTokenPtr& name : unmap->AsArray()) {
      if (!name->IsString()) Refuse("\"unmap\" must be a list of function names");
      // The name is a view of a string literal in the table, so data() ends in a null character;
      // the set stores its own copy.
      result.unmap.insert(KnownFunc(name->AsString()).name.data());
    }
  }
  const JTokenPtr answers = (*script)["answers"];
  if (!answers->IsNone()) {
    for (const auto& [name, answer] : *ObjectAt(answers, "\"answers\"")) {
      // ReadFunc checks the name as well as the answer, so an unknown function is refused before
      // it is stored.
      result.answers.emplace(name, ReadFunc(name, answer));
    }
  }
  const JTokenPtr options = (*script)["options"];
  if (!options->IsNone()) {
    const JObjectPtr object = ObjectAt(options, "\"options\"");
    CheckKeys(*object, {"openPages", "reviewUrl", "userCenterUrl"}, "\"options\"");
    // An option left out stays unset, which lets the host keep the value from its own options.
    if (const JTokenPtr on = (*object)["openPages"]; !on->IsNone()) {
      if (!on->IsBool()) Refuse("option \"openPages\" must be true or false");
      result.openPages = on->AsBool();
    }
    if (const JTokenPtr url = (*object)["reviewUrl"]; !url->IsNone()) {
      result.reviewUrl = OptionText(url, "reviewUrl");
    }
    if (const JTokenPtr url = (*object)["userCenterUrl"]; !url->IsNone()) {
      result.userCenterUrl = OptionText(url, "userCenterUrl");
    }
  }
  return result;
}

HostScript HostScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw HostScriptError("host script: cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Parse(text.str());
  } catch (const HostScriptError& e) {
    // Puts the path in front, as in: a.json: host script: unknown key "x" in the script.
    throw HostScriptError(file.string() + ": " + e.what());
  }
}

}  // namespace xq
