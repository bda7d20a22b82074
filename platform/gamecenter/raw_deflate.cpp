/*
 * Converts whole in-memory buffers to and from bare deflate data with zlib. RawDeflate sizes its
 * output from zlib's worst-case bound, so one call can finish the stream, and it throws on
 * failure. RawInflate cannot know the expanded size beforehand, so it collects the result chunk by
 * chunk and answers a failure with an empty optional.
 */
#include "platform/gamecenter/raw_deflate.h"

#include <zlib.h>

#include <array>
#include <stdexcept>

namespace xq {
namespace {

// Negative window bits select the bare stream without header or trailer.
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;

Bytef* InputBytes(std::string_view data) {
  // zlib's input pointer is not const-qualified, but deflate and inflate never write through it.
  return reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
}

}  // namespace

std::string RawDeflate(std::string_view data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflate could not start");
  }
  // The bound depends on the stream's settings, so it is asked for only after deflateInit2.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = InputBytes(data);
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&stream, Z_FINISH);
  // The buffer had worst-case size; total_out is the length really used.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  return out;
}

std::optional<std::string> RawInflate(std::string_view data) {
  z_stream stream{};
  if (inflateInit2(&stream, kRawWindowBits) != Z_OK) return std::nullopt;
  stream.next_in = InputBytes(data);
  stream.avail_in = static_cast<uInt>(data.size());
  std::string out;
  std::array<char, 16384> chunk{};
  int rc = Z_OK;
  // Z_OK means more may follow: 40000 expanded bytes arrive as 16384, 16384 and 7232.
  while (rc == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk.data(), chunk.size() - stream.avail_out);
    if (rc == Z_BUF_ERROR && stream.avail_in == 0) break;  // truncated input
  }
  inflateEnd(&stream);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace xq
