#pragma once
// Greying out: the shared grey material (made once per world from the shader
// "UI/Default-Grey") put on images, and buttons made unusable and grey together.

#include <memory>

#include "runtime/core/color.h"

namespace rt {
class Button;
class Image;
class Material;
}  // namespace rt

namespace xq::UiGrey {

// The shared grey material; none, with the error "没有找到UI/Default-Grey，你是否移除了它?"
// logged, while the shader is missing.
std::shared_ptr<rt::Material> GreyMaterial();

bool IsGrey(const rt::Image& image);
// The grey material when `grey`, else `originMaterial` (none: the default).
void SetGreyMaterail(rt::Image& image, bool grey, std::shared_ptr<rt::Material> originMaterial);
// Makes the button usable or not, and ungreys or greys every active image under it (its own
// included). `labelColor` is not used.
void SetBtnDisableGrey(rt::Button& button, bool enable, rt::Color labelColor);

}  // namespace xq::UiGrey
