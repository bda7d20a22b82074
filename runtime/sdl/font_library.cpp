/*
 * Opens font files on demand and caches what it learns about them: faces by file entry, chains by
 * file list, and sized fonts and advances inside each face. A caller gets a chain, picks a face
 * from it for a code point, then asks for that face's font or advance at a pixel size. A FaceId is
 * an index into faces_, which only grows until destruction, so ids stay valid. The methods that
 * take an id do not check it, so -1 must be handled by the caller.
 */
#include "runtime/sdl/font_library.h"

#include <algorithm>
#include <utility>

#include "runtime/core/log.h"
#include "runtime/ui/text_measurer.h"

namespace rt::sdl {
namespace {

constexpr int kProbeSize = 16;
constexpr char32_t kCjkProbe = 0x4E2D;  // 中

// "file#N" names face N of a font collection (a .ttc holds one face per region or weight).
std::pair<std::string, long> SplitFaceIndex(const std::string& entry) {
  const size_t hash = entry.rfind('#');
  if (hash == std::string::npos || hash + 1 == entry.size() ||
      entry.find_first_not_of("0123456789", hash + 1) != std::string::npos) {
    return {entry, 0};
  }
  return {entry.substr(0, hash), std::stol(entry.substr(hash + 1))};
}

}  // namespace

FontLibrary::FontLibrary(FontOptions options) : options_(std::move(options)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_)
    Log::Warning("fonts: cannot start the font renderer: " + SdlError() + "; no text is drawn");
}

FontLibrary::~FontLibrary() {
  faces_.clear();  // every font is closed before the font renderer stops
  if (ttfReady_) TTF_Quit();
}

// Looked up by the full entry, so two faces of one collection get separate ids.
FontLibrary::FaceId FontLibrary::FaceFor(const std::string& file) {
  if (const auto known = faceByFile_.find(file); known != faceByFile_.end()) return known->second;
  FaceId id = -1;
  if (ttfReady_) {
    auto [path, index] = SplitFaceIndex(file);
    FontPtr probe(TTF_OpenFontIndex(path.c_str(), kProbeSize, index));
    if (probe) {
      auto face = std::make_unique<Face>();
      face->file = file;
      face->path = std::move(path);
      face->index = index;
      face->cjk = TTF_GlyphIsProvided32(probe.get(), kCjkProbe) != 0;
      face->probe = std::move(probe);
      // The id is the index the face is about to take, so it must be read before the push.
      id = static_cast<FaceId>(faces_.size());
      faces_.push_back(std::move(face));
    } else {
      Log::Warning("fonts: cannot open " + file + " (" + SdlError() +
                   "); text falls back to the next font");
    }
  }
  // Failures are stored as well, so a bad file is neither tried nor warned about again.
  faceByFile_.emplace(file, id);
  return id;
}

const FontLibrary::Chain& FontLibrary::ChainOf(const std::vector<std::string>& files) {
  if (const auto known = chains_.find(files); known != chains_.end()) return known->second;
  Chain chain;
  const auto add = [&](const std::string& entry) {
    const FaceId face = FaceFor(entry);
    // A face already in the chain is not added twice: a font that lists the default Latin file
    // itself keeps it first, and the defaults then add only the CJK face.
    if (face >= 0 && std::find(chain.faces.begin(), chain.faces.end(), face) == chain.faces.end()) {
      chain.faces.push_back(face);
    }
  };
  for (const std::string& entry : files) add(entry);
  for (const std::string& entry : options_.defaultFiles) add(entry);
  // The key is the list as given, without the defaults. Map nodes do not move, which keeps
  // returned references valid as more chains are added.
  return chains_.emplace(files, std::move(chain)).first->second;
}

bool FontLibrary::Provides(FaceId face, char32_t codePoint) {
  return TTF_GlyphIsProvided32(faces_[static_cast<size_t>(face)]->probe.get(), codePoint) != 0;
}

FontLibrary::FaceId FontLibrary::Pick(const Chain& chain, char32_t codePoint) {
  if (chain.faces.empty()) return -1;
  const bool wide = IsWideCodePoint(codePoint);
  // The kind of face outranks chain order here: for a code point that is not wide, a CJK face
  // listed first is passed over for a later Latin face that has the glyph.
  for (const FaceId face : chain.faces) {
    if (IsCjk(face) == wide && Provides(face, codePoint)) return face;
  }
  for (const FaceId face : chain.faces) {
    if (Provides(face, codePoint)) return face;
  }
  return chain.faces.front();
}

// The face owns the returned font, so callers must not close it. Sizes below 1 share the font of
// size 1. A failed open leaves the slot empty and is tried again on the next call.
TTF_Font* FontLibrary::Sized(FaceId face, int pixelSize) {
  Face& f = *faces_[static_cast<size_t>(face)];
  pixelSize = std::max(pixelSize, 1);
  auto& slot = f.sizes[pixelSize];
  if (!slot) slot.reset(TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index));
  return slot.get();
}

int FontLibrary::Advance(FaceId face, int pixelSize, char32_t codePoint) {
  Face& f = *faces_[static_cast<size_t>(face)];
  // Size in the high half, code point in the low half: size 16 and 'A' (0x41) make 0x1000000041.
  const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
  if (const auto known = f.advances.find(key); known != f.advances.end()) return known->second;
  int advance = 0;
  TTF_Font* font = Sized(face, pixelSize);
  if (!font ||
      TTF_GlyphMetrics32(font, codePoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
    // A glyph that cannot be measured takes no width, and that 0 is cached like any other result.
    advance = 0;
  }
  f.advances.emplace(key, advance);
  return advance;
}

// Takes the largest value over the whole chain, whichever faces a line really uses, so line height
// does not vary with the text. An empty chain gives zeros.
FontLibrary::LineMetrics FontLibrary::Metrics(const Chain& chain, int pixelSize) {
  LineMetrics metrics;
  for (const FaceId face : chain.faces) {
    TTF_Font* font = Sized(face, pixelSize);
    if (!font) continue;
    metrics.ascent = std::max(metrics.ascent, TTF_FontAscent(font));
    // SDL_ttf reports descent as a negative number, so -4 becomes 4 pixels below the baseline.
    metrics.descent = std::max(metrics.descent, -TTF_FontDescent(font));
    metrics.lineSkip = std::max(metrics.lineSkip, TTF_FontLineSkip(font));
  }
  return metrics;
}

}  // namespace rt::sdl
