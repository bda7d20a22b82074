/*
 * Hashes a byte string or a whole file through nettle and gives the digest as hex text. Both entry
 * points fill an md5_ctx and end in Finish, so equal bytes give equal text whichever way they came
 * in.
 */
#include "framework/storage/md5_util.h"

#include <nettle/md5.h>

#include <array>
#include <cstdint>
#include <fstream>

namespace xq {
namespace {

std::string Hex(const uint8_t* digest, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High half first: the byte 0x4F becomes "4f".
    out += kDigits[digest[i] >> 4];
    out += kDigits[digest[i] & 0xF];
  }
  return out;
}

std::string Finish(md5_ctx& ctx) {
  std::array<uint8_t, MD5_DIGEST_SIZE> digest{};
  md5_digest(&ctx, digest.size(), digest.data());
  return Hex(digest.data(), digest.size());
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string MD5Util::GetMD5(std::string_view bytes) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  return Finish(ctx);
}

std::optional<std::string> MD5Util::GetMD5ForFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  md5_ctx ctx;
  md5_init(&ctx);
  std::array<char, 64 * 1024> buffer{};
  while (in) {
    in.read(buffer.data(), buffer.size());
    // gcount is the number of bytes really read, which matters for the last block: a 70000-byte
    // file is hashed as 65536 and then 4464 bytes.
    md5_update(&ctx, static_cast<size_t>(in.gcount()),
               reinterpret_cast<const uint8_t*>(buffer.data()));
  }
  // Reaching the end sets eof and fail but not bad, so only a real read error gives nothing.
  if (in.bad()) return std::nullopt;
  return Finish(ctx);
}

bool MD5Util::EqualIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace xq
