/*
 * Switches the menu background between a covered and a normal look; both public calls go through
 * Apply with opposite values.
 */
#include "table/menu/main_bg_manager.h"

#include "runtime/core/fields.h"
#include "runtime/ui/image.h"

namespace xq {

namespace {

void Apply(MainBGManager& bg, float alpha, bool shown) {
  for (const auto& image : bg.alphaImages) {
    // Replaces the whole colour with white, so a tint set elsewhere is lost.
    if (image) image->set_color({1, 1, 1, alpha});
  }
  for (const auto& node : bg.hide) {
    if (node) node->SetActive(shown);
  }
}

}  // namespace

void MainBGManager::Fields(rt::FieldVisitor& f) {
  Singleton::Fields(f);
  f("alphaImages", alphaImages);
  f("hide", hide);
}

void MainBGManager::OnMainBoardCover() {
  Apply(*this, kCoveredAlpha, false);
}

void MainBGManager::OnMainBoardResume() {
  Apply(*this, 1, true);
}

}  // namespace xq
