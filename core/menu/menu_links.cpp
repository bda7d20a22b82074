/*
 * Holds one process-wide set of links, empty until filled in.
 */
#include "core/menu/menu_links.h"

namespace xq {

MenuLinks& MenuLinks::Installed() {
  static MenuLinks links;
  return links;
}

}  // namespace xq
