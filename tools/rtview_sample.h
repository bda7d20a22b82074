#pragma once
// A screen shown by rtview as the screen stack shows it, from a sample file:
//
//   {"scene": "Scenes/Menu",              the scene under it (optional)
//    "under": ["UI/AlphaBGBlock"],        templates opened before it in the same group (optional)
//    "args": {"zh": [null, "…", true], "en": […], …},  its open arguments per language
//    "texts": {"Content": {"zh": "…", "en": "…"}},    texts set by path below it, per language
//    "opaque": true,                       every canvas group of it at full opacity (optional)
//    "hideTexts": true}                    no text drawn: the art alone, to compare with
//
// The last two show screens that code fills and fades in, such as the toast tip.
// Arguments are JSON values: strings, booleans, numbers (whole ones as int) and null (none).
// A language without arguments or a text of its own takes those of "en"; a screen opened without
// arguments still hears its show hook.

#include <string>
#include <utility>
#include <vector>

#include "runtime/core/args.h"

namespace rt {
class GameObject;
class RectTransform;
class World;
}  // namespace rt

namespace rtview {

struct Sample {
  std::string scene;
  std::vector<std::string> under;
  rt::Args args;
  std::vector<std::pair<std::string, std::string>> texts;  // (path, text)
  bool opaque = false;
  bool hideTexts = false;
};

// The sample in `file` for `language`; false, with the reason, when it cannot be read.
bool ReadSample(const std::string& file, const std::string& language, Sample* sample,
                std::string* error);

// Instantiates `templatePath` under `parent` after the sample's templates, and gives each its
// show hook (the last one with the sample's arguments). False, with the reason, on failure.
bool OpenSample(rt::World& world, const Sample& sample, const std::string& templatePath,
                rt::RectTransform* parent, std::string* error);

}  // namespace rtview
