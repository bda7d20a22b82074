#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "server/adverts/advert_catalogue.h"
#include "server/net/http_routes.h"
#include "server/store/store_writer.h"

namespace xq::server {

// The house-advert service on the HTTP port. Form POSTs "/api/Adv/get_adv" {app_id, udid}
// (the next advert of the catalogue in turn, "rewarded" when that device has claimed it) and
// "/api/Adv/get_adv_reward" {app_id, udid, adv_id} (stores the claim once); GET of each
// advert's picture under "/api/Adv/pictures/". Answers are {"code": 1, "msg", "data"} or
// {"code": 0, "msg": why}.
void AddAdvertRoutes(HttpRoutes& routes, StoreWriter& store,
                     std::shared_ptr<const AdvertCatalogue> catalogue,
                     std::function<uint16_t()> httpPort);

}  // namespace xq::server
