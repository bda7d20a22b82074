#pragma once
// Shaders by name. Nothing here draws: a shader is the name a material draws with, and the
// table says which names exist. Every world starts with "UI/Default" and "UI/Default-Grey"; a
// backend may add what it can draw, and a test may take one away to see how code copes with
// a missing shader.

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace rt {

class Material;
class World;

class Shader {
 public:
  explicit Shader(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // The running world's shader of that name, or nullptr.
  static std::shared_ptr<const Shader> Find(std::string_view name);

 private:
  std::string name_;
};

class ShaderTable {
 public:
  static constexpr std::string_view kDefault = "UI/Default";
  static constexpr std::string_view kGrey = "UI/Default-Grey";

  explicit ShaderTable(World& world);

  std::shared_ptr<const Shader> Find(std::string_view name) const;
  void Add(std::string name);
  void Remove(std::string_view name);

 private:
  std::set<std::string, std::less<>> names_;
};

// A new material drawing with the shader, named after it.
std::shared_ptr<Material> MakeMaterial(const Shader& shader);

}  // namespace rt
