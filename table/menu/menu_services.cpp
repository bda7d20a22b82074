/*
 * Holds the single hook table, created on first use and shared by reference.
 */
#include "table/menu/menu_services.h"

namespace xq {

MenuServices& MenuServices::Installed() {
  static MenuServices services;
  return services;
}

}  // namespace xq
