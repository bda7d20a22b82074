#include "shop/activities/flash_sales_dialog.h"

#include "core/client/client.h"
#include "shop/activities/flash_sales_model.h"

namespace xq {

ZUI::UIGroupPtr FlashSalesDialog::Show() {
  return Keep(OpenOverlay({"UI/AlphaBG", "UI/FlashSalesDialog"}));
}

void FlashSalesDialog::OnUIClose() {
  Placeholder::OnUIClose();
  // The client outlives the dialog, which the stack may destroy before the reply comes.
  Client* client = Client::Ins();
  if (client && client->FlashSales) rt::Spawn(client->FlashSales->CloseSale(), client);
}

std::string_view FlashSalesDialog::TitleKey() const {
  return "UI_PLACEHOLDER_FLASHSALESDIALOG";
}

}  // namespace xq
