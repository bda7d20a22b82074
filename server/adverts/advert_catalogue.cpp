/*
 * Reads a folder's advert list into memory and answers lookups in it. Load takes the app names
 * first, then the adverts with their picture bytes, and throws at the first entry that breaks a
 * rule, so a caller gets a complete catalogue or none. The lookups then search the loaded lists
 * without touching the disk.
 */
#include "server/adverts/advert_catalogue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "framework/json/jtoken.h"

namespace xq::server {
namespace {

std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Bad(const std::string& what) {
  throw std::runtime_error("adverts.json: " + what);
}

}  // namespace

AdvertCatalogue AdvertCatalogue::Load(const std::filesystem::path& folder) {
  const JObjectPtr root = JObject::OptParse(ReadWhole(folder / "adverts.json"), nullptr);
  if (!root) Bad("not a JSON object");
  AdvertCatalogue catalogue;
  const JArrayPtr apps = root["apps"]->GetArray();
  if (!apps) Bad("no \"apps\" list");
  for (const auto& app : apps) {
    const auto name = app->GetString();
    if (!name || name->empty()) Bad("an app that is not a name");
    catalogue.apps.push_back(*name);
  }
  const JArrayPtr adverts = root["adverts"]->GetArray();
  if (!adverts) Bad("no \"adverts\" list");
  std::set<int32_t> ids;
  for (const auto& entry : adverts) {
    HouseAdvert advert;
    const JObjectPtr item = entry->GetObject();
    if (!item) Bad("an advert that is not an object");
    // A field without a usable value becomes 0 or an empty text, which the checks below refuse. An
    // absent type is therefore an error too, although HouseAdvert itself starts with type 1.
    advert.id = item["id"]->GetInt().value_or(0);
    advert.type = item["type"]->GetInt().value_or(0);
    advert.url = item["url"]->GetString().value_or("");
    advert.picture = item["picture"]->GetString().value_or("");
    if (advert.id <= 0 || !ids.insert(advert.id).second) Bad("an advert id that is not new");
    if (advert.type != 1 && advert.type != 2) Bad("advert " + std::to_string(advert.id) + " type");
    if (advert.url.empty()) Bad("advert " + std::to_string(advert.id) + " has no url");
    // Only a plain file name: the catalogue cannot name a file outside its folder.
    if (advert.picture.empty() || advert.picture.find('/') != std::string::npos ||
        advert.picture.front() == '.')
      Bad("advert " + std::to_string(advert.id) + " picture");
    advert.pictureBytes = ReadWhole(folder / "pictures" / advert.picture);
    catalogue.adverts.push_back(std::move(advert));
  }
  // The advert route takes a counter modulo the number of adverts, so an empty list must not get
  // past here.
  if (catalogue.adverts.empty()) Bad("no adverts");
  return catalogue;
}

bool AdvertCatalogue::KnowsApp(const std::string& app) const {
  return std::find(apps.begin(), apps.end(), app) != apps.end();
}

// The id stays 64 bits wide, so 4294967297 matches nothing instead of wrapping to 1. The pointer
// leads into `adverts` and holds only while that vector is unchanged.
const HouseAdvert* AdvertCatalogue::Find(int64_t id) const {
  for (const HouseAdvert& advert : adverts) {
    if (advert.id == id) return &advert;
  }
  return nullptr;
}

}  // namespace xq::server
