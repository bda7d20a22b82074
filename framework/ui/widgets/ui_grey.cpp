/*
 * Greys images by giving them one material shared per world, which lets IsGrey compare pointers.
 */
#include "framework/ui/widgets/ui_grey.h"

#include "runtime/assets/material.h"
#include "runtime/assets/shader.h"
#include "runtime/core/gameobject.h"
#include "runtime/core/log.h"
#include "runtime/core/world.h"
#include "runtime/ui/button.h"
#include "runtime/ui/image.h"

namespace xq::UiGrey {
namespace {

// The world's grey material, made on first use.
struct GreyMaterialSlot {
  explicit GreyMaterialSlot(rt::World&) {}
  std::shared_ptr<rt::Material> material;
};

}  // namespace

std::shared_ptr<rt::Material> GreyMaterial() {
  GreyMaterialSlot& slot = rt::World::Get().Extension<GreyMaterialSlot>();
  // A failed lookup leaves the slot empty, so each later call searches, and logs, again until the
  // shader is found.
  if (!slot.material) {
    if (auto shader = rt::Shader::Find(rt::ShaderTable::kGrey)) {
      slot.material = rt::MakeMaterial(*shader);
    } else {
      rt::Log::Error("没有找到UI/Default-Grey，你是否移除了它?");
    }
  }
  return slot.material;
}

bool IsGrey(const rt::Image& image) {
  const std::shared_ptr<rt::Material> grey = GreyMaterial();
  // Without the null test, an image with no material would count as grey while the shader is
  // missing.
  return grey && image.material == grey;
}

void SetGreyMaterail(rt::Image& image, bool grey, std::shared_ptr<rt::Material> originMaterial) {
  image.material = grey ? GreyMaterial() : std::move(originMaterial);
}

void SetBtnDisableGrey(rt::Button& button, bool enable, rt::Color /*labelColor*/) {
  button.set_interactable(enable);
  for (rt::Image* image : button.gameObject()->GetComponentsInChildren<rt::Image>()) {
    // Enabling passes nullptr, so a material the image had before it was greyed does not come
    // back.
    SetGreyMaterail(*image, !enable, nullptr);
  }
}

}  // namespace xq::UiGrey
