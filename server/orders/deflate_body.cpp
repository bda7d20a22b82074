/*
 * Inflates a body chunk by chunk into a string and returns it only if the stream ended exactly at
 * the body's end and within the limit.
 */
#include "server/orders/deflate_body.h"

#include <zlib.h>

#include <array>

namespace xq::server {

std::optional<std::string> InflateBody(std::string_view body, size_t limit) {
  z_stream stream{};
  // Negative window bits tell zlib to expect raw deflate data.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(body.size());
  std::string out;
  std::array<char, 16384> chunk{};
  int rc = Z_OK;
  // Stops at the first chunk that passes the limit, so memory use exceeds it by at most 16384
  // bytes.
  while (rc == Z_OK && out.size() <= limit) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk.data(), chunk.size() - stream.avail_out);
    // Input used up with output space to spare means a truncated stream; without this the loop
    // would call inflate again with nothing to read.
    if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) rc = Z_BUF_ERROR;
  }
  const bool whole = rc == Z_STREAM_END && stream.avail_in == 0 && out.size() <= limit;
  inflateEnd(&stream);
  return whole ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

}  // namespace xq::server
