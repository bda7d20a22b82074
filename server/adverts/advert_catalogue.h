#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace xq::server {

struct HouseAdvert {
  int32_t id = 0;
  int32_t type = 1;  // 1 install, 2 view
  std::string url;
  std::string picture;  // the file name in the catalogue's folder
  std::string pictureBytes;
};

// The house adverts the service offers and the apps it answers: "adverts.json" of a folder,
// with the pictures it names beside it.
struct AdvertCatalogue {
  std::vector<std::string> apps;
  std::vector<HouseAdvert> adverts;

  // Throws std::runtime_error for a file that is missing or malformed, an advert without a
  // positive id, a known type, a link or a readable picture, or two adverts with one id.
  static AdvertCatalogue Load(const std::filesystem::path& folder);

  bool KnowsApp(const std::string& app) const;
  const HouseAdvert* Find(int64_t id) const;
};

}  // namespace xq::server
