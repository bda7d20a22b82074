/*
 * Keeps the set of shader names a world can draw with; a lookup hands out a new Shader holding its
 * own copy of the name, so one already found stays usable after the name is removed from the
 * table.
 */
#include "runtime/assets/shader.h"

#include "runtime/assets/material.h"
#include "runtime/core/world.h"

namespace rt {

ShaderTable::ShaderTable(World&) : names_{std::string(kDefault), std::string(kGrey)} {}

std::shared_ptr<const Shader> ShaderTable::Find(std::string_view name) const {
  const auto it = names_.find(name);
  return it == names_.end() ? nullptr : std::make_shared<const Shader>(*it);
}

void ShaderTable::Add(std::string name) {
  names_.insert(std::move(name));
}

// An unknown name is ignored.
void ShaderTable::Remove(std::string_view name) {
  const auto it = names_.find(name);
  if (it != names_.end()) names_.erase(it);
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  return World::Get().Extension<ShaderTable>().Find(name);
}

std::shared_ptr<Material> MakeMaterial(const Shader& shader) {
  return std::make_shared<Material>(shader.name(), shader.name());
}

}  // namespace rt
