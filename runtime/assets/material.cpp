/*
 * Parse fills a material from its JSON inside one try block, so anything thrown on the way gives a
 * null result and the half-filled material is dropped.
 */
#include "runtime/assets/material.h"

#include <stdexcept>

#include "framework/json/jtoken.h"

namespace rt {

std::shared_ptr<Material> Material::Parse(std::string name, std::string_view json,
                                          std::string* error) {
  try {
    const xq::JObjectPtr root = xq::JObject::Parse(json);
    if (!root) throw std::runtime_error("empty file");
    auto material = std::make_shared<Material>(std::move(name), (*root)["shader"]->AsString());
    for (const auto& [key, value] : *(*root)["floats"]->OptObject())
      material->floats[key] = value->AsFloat();
    for (const auto& [key, value] : *(*root)["ints"]->OptObject())
      material->ints[key] = value->AsInt();
    for (const auto& [key, value] : *(*root)["colors"]->OptObject()) {
      // Colours are the one group checked here, because Color::Parse reports bad text by an empty
      // result; throwing sends it down the same path as the other failures.
      const auto color = Color::Parse(value->AsString());
      if (!color) throw std::runtime_error("colour \"" + key + "\" is not #RRGGBBAA");
      material->colors[key] = *color;
    }
    return material;
  } catch (const std::exception& e) {
    // Callers that don't want the reason may pass null.
    if (error) *error = e.what();
    return nullptr;
  }
}

}  // namespace rt
