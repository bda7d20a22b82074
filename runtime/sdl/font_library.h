#pragma once
// The fonts text is drawn and measured with: font files opened once per pixel size, grouped
// into fallback chains, and the rule that picks the face that draws each code point.
//
// Fallback rule. A chain is a font's own files followed by the default files. A wide (CJK)
// code point goes to the first CJK face of the chain that has it, any other code point to the
// first non-CJK face that has it; failing that, to the first face that has it, and failing
// that to the first face (which draws its "missing glyph" box). A face counts as CJK when it
// has the character 中. Coverage alone is not enough: the CJK face claims every Vietnamese
// letter but draws some of them with the wrong tone mark, so Latin text must prefer the Latin
// face even where both have the glyph.
//
// A chain entry "file#N" is face N of a font collection; a plain file is its first face.
//
// A file that cannot be opened logs one warning and is left out of every chain; with no usable
// file at all, chains are empty and callers fall back to fixed metrics and draw no text.

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/sdl/font_options.h"
#include "runtime/sdl/sdl_handles.h"

namespace rt::sdl {

class FontLibrary {
 public:
  using FaceId = int;
  struct Chain {
    std::vector<FaceId> faces;  // usable faces, in fallback order
  };
  struct LineMetrics {
    int ascent = 0;    // above the baseline, tallest face of the chain
    int descent = 0;   // below it, deepest face
    int lineSkip = 0;  // baseline to baseline, largest face
  };

  explicit FontLibrary(FontOptions options = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The chain for a font's files; an empty list gives the default chain. References stay
  // valid for the library's life.
  const Chain& ChainOf(const std::vector<std::string>& files);
  const Chain& DefaultChain() { return ChainOf({}); }

  // The face that draws `codePoint` (see the rule above); -1 for an empty chain.
  FaceId Pick(const Chain& chain, char32_t codePoint);
  // The face opened at `pixelSize` (pixels per em), or nullptr when it cannot be.
  TTF_Font* Sized(FaceId face, int pixelSize);
  // Horizontal advance in pixels.
  int Advance(FaceId face, int pixelSize, char32_t codePoint);
  LineMetrics Metrics(const Chain& chain, int pixelSize);

  const std::string& FileOf(FaceId face) const { return faces_[static_cast<size_t>(face)]->file; }
  bool IsCjk(FaceId face) const { return faces_[static_cast<size_t>(face)]->cjk; }

 private:
  struct Face {
    std::string file;  // as named in the chain
    std::string path;  // the file without its face index
    long index = 0;
    bool cjk = false;
    FontPtr probe;  // for coverage queries, which do not depend on the size
    std::map<int, FontPtr> sizes;
    std::unordered_map<uint64_t, int> advances;  // (size << 32 | code point) -> pixels
  };

  // The face for a file, opening it on first use; -1 (warned once) when it cannot be opened.
  FaceId FaceFor(const std::string& file);
  bool Provides(FaceId face, char32_t codePoint);

  FontOptions options_;
  bool ttfReady_ = false;
  std::vector<std::unique_ptr<Face>> faces_;
  std::map<std::string, FaceId> faceByFile_;  // -1 for files that failed
  std::map<std::vector<std::string>, Chain> chains_;
};

}  // namespace rt::sdl
