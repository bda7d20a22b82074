/*
 * Reads a JSON sample into a Sample and then builds the screens it describes under one parent.
 * ReadSample picks the values for one language, and OpenSample consumes the filled struct, so the
 * read has to come first. Templates open in order, the requested one last, and that one alone gets
 * the sample's texts, opacity and arguments. Both functions report failure through the error
 * string and a false return, turning exceptions into messages on the way.
 */
#include "tools/rtview_sample.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/ui/stack/ui_group.h"
#include "runtime/assets/resources.h"
#include "runtime/assets/template.h"
#include "runtime/core/world.h"
#include "runtime/ui/canvas_group.h"
#include "runtime/ui/text.h"

namespace rtview {
namespace {

// Throws on an array or object element; ReadSample catches that and puts the file name before the
// message.
rt::Args ToArgs(const xq::JArrayPtr& values) {
  rt::Args args;
  for (int i = 0; i < values->Count(); ++i) {
    const xq::JTokenPtr value = values[i];
    switch (value->Type()) {
      case xq::JType::Bool:
        args.emplace_back(value->AsBool());
        break;
      case xq::JType::Number: {
        const double number = value->AsDouble();
        // A number that survives the round trip through int is passed as int: 3.0 becomes 3, while
        // 2.5 truncates to 2, differs and stays a double.
        if (number == double(int(number))) {
          args.emplace_back(int(number));
        } else {
          args.emplace_back(number);
        }
        break;
      }
      case xq::JType::String:
        args.emplace_back(value->AsString());
        break;
      case xq::JType::Null:
        // An empty argument holds the place, so the ones after it keep their positions.
        args.emplace_back();
        break;
      default:
        throw std::runtime_error("argument " + std::to_string(i + 1) +
                                 " is not a string, bool, number or null");
    }
  }
  return args;
}

}  // namespace

bool ReadSample(const std::string& file, const std::string& language, Sample* sample,
                std::string* error) {
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read the sample " + file;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Fields are stored as they are read, so a false return can leave the sample partly filled.
  try {
    const xq::JObjectPtr root = xq::JObject::Parse(text.str());
    if (const xq::JTokenPtr scene = root["scene"]; scene->IsValid())
      sample->scene = scene->AsString();
    if (const xq::JTokenPtr under = root["under"]; under->IsValid()) {
      const xq::JArrayPtr list = under->AsArray();
      for (int i = 0; i < list->Count(); ++i) sample->under.push_back(list[i]->AsString());
    }
    if (const xq::JTokenPtr args = root["args"]; args->IsValid()) {
      xq::JTokenPtr own = args[language];
      if (!own->IsValid()) own = args["en"];
      if (own->IsValid()) sample->args = ToArgs(own->AsArray());
    }
    if (const xq::JTokenPtr texts = root["texts"]; texts->IsValid()) {
      for (const auto& [path, byLanguage] : *texts->AsObject()) {
        xq::JTokenPtr own = byLanguage[language];
        if (!own->IsValid()) own = byLanguage["en"];
        if (own->IsValid()) sample->texts.emplace_back(path, own->AsString());
      }
    }
    sample->opaque = root["opaque"]->OptBool(false);
    sample->hideTexts = root["hideTexts"]->OptBool(false);
  } catch (const std::exception& e) {
    *error = file + ": " + e.what();
    return false;
  }
  return true;
}

bool OpenSample(rt::World& world, const Sample& sample, const std::string& templatePath,
                rt::RectTransform* parent, std::string* error) {
  // The requested template goes last, so index size - 1 identifies it below even when nothing lies
  // under it.
  std::vector<std::string> paths = sample.under;
  paths.push_back(templatePath);
  for (size_t i = 0; i < paths.size(); ++i) {
    const auto tpl = world.resources().Load<rt::Template>(paths[i]);
    rt::GameObject* instance = tpl ? rt::Instantiate(*tpl, parent) : nullptr;
    if (!instance) {
      *error = "cannot open the template " + paths[i];
      return false;
    }
    // Texts and opacity are applied before the show hook runs, so the hook can still change them.
    if (i + 1 == paths.size()) {
      for (const auto& [path, text] : sample.texts) {
        rt::RectTransform* target = instance->transform().Find(path);
        rt::Text* label = target ? target->gameObject()->GetComponent<rt::Text>() : nullptr;
        if (!label) {
          *error = paths[i] + " has no text at " + path;
          return false;
        }
        label->set_text(text);
      }
      if (sample.opaque) {
        for (rt::CanvasGroup* group : instance->GetComponentsInChildren<rt::CanvasGroup>(true))
          group->alpha = 1;
      }
    }
    xq::ZUI::UIItem item(tpl, instance);
    try {
      item.SendEnterStack(i + 1 == paths.size() ? sample.args : rt::Args{});
    } catch (const std::exception& e) {
      *error = paths[i] + ": " + e.what();
      return false;
    }
  }
  // Runs after every hook and searches from the parent, so it also covers the templates underneath
  // and texts the hooks added there.
  if (sample.hideTexts) {
    for (rt::Text* text : parent->gameObject()->GetComponentsInChildren<rt::Text>(true))
      text->set_enabled(false);
  }
  return true;
}

}  // namespace rtview
