/*
 * Encodes RGBA pixels as a PNG in memory, then puts the bytes on disk through a temporary sibling
 * file and a rename, so a failed encoding or write leaves an existing target as it was.
 */
#include "runtime/sdl/pixels.h"

#include <stb/stb_image_write.h>

#include <fstream>

namespace rt::sdl {
namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const Pixels& pixels, std::string* error) {
  // A 3 by 2 picture needs 24 bytes. Negative sizes wrap in these casts, but the sign tests below
  // reject them.
  const size_t expected =
      static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
  if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != expected) {
    *error = "no picture to write";
    return false;
  }
  std::string png;
  if (!stbi_write_png_to_func(AppendBytes, &png, pixels.width, pixels.height, 4, pixels.rgba.data(),
                              pixels.width * 4)) {
    *error = "PNG encoding failed";
    return false;
  }
  // Written beside the target and renamed over it, so that a reader never sees half a file.
  std::filesystem::path partial = file;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Flushing here brings out write errors, such as a full disk, that the stream's destructor
    // would swallow.
    if (!out.flush()) {
      *error = "cannot write " + partial.string();
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    *error = "cannot write " + file.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace rt::sdl
