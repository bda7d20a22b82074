/*
 * Builds JSON text in out_, where only the first size_ bytes are text and the rest is spare room.
 * Each write call checks itself against the innermost Context, adds the comma, newline and
 * indentation that are due, and then writes its token. Starting a container pushes a Context and
 * ending it pops one; the bottom entry stands for the level outside all containers, so the text is
 * complete when it alone is left. Inside an object, WritePropertyName has to come before each
 * value.
 */
#include "framework/json/json_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "framework/json/json_exception.h"
#include "framework/json/number_text.h"
#include "framework/json/utf8.h"

namespace xq {
namespace {

// What each byte becomes in a string: itself (0), a two-character escape (its letter), a
// \u00XX escape ('u') or the start of a UTF-8 sequence ('8').
constexpr std::array<char, 256> kEscapes = [] {
  std::array<char, 256> escapes{};
  // Runs before the named escapes, which overwrite five of these entries with their short forms.
  for (int c = 0; c < 0x20; ++c) escapes[c] = 'u';
  escapes['"'] = '"';
  escapes['\\'] = '\\';
  escapes['\n'] = 'n';
  escapes['\r'] = 'r';
  escapes['\t'] = 't';
  escapes['\f'] = 'f';
  escapes['\b'] = 'b';
  escapes[0x7F] = 'u';
  for (int c = 0x80; c < 0x100; ++c) escapes[c] = '8';
  return escapes;
}();

// The two hex digits of every byte value.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::array<std::array<char, 2>, 256> pairs{};
  for (int b = 0; b < 256; ++b) pairs[b] = {kHex[b >> 4], kHex[b & 15]};
  return pairs;
}();

// The most a string's escape writes: two \uXXXX for a character beyond the basic plane.
constexpr size_t kLongestEscape = 12;

char* WriteUnicodeEscape(char* out, uint32_t unit) {
  out[0] = '\\';
  out[1] = 'u';
  std::memcpy(out + 2, kHexPairs[(unit >> 8) & 0xFF].data(), 2);
  std::memcpy(out + 4, kHexPairs[unit & 0xFF].data(), 2);
  return out + 6;
}

// The first byte at or after p that must be escaped, else end; eight bytes a step.
const char* SkipPlain(const char* p, const char* end) {
  // Counting trailing zeros finds the first byte in memory only on little-endian machines; others
  // use the byte loop below, as do the last bytes here.
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighs = 0x8080808080808080ULL;
    // High bit set in each matching byte; a false mark can only follow a true one.
    auto zero_bytes = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    while (end - p >= 8) {
      uint64_t bytes;
      std::memcpy(&bytes, p, 8);
      // Subtracting 0x20 sets the high bit of bytes below it (0x1F becomes 0xFF), and ~bytes
      // removes those that had it already. A borrow can disturb only bytes after a true match.
      uint64_t controls = (bytes - kOnes * 0x20) & ~bytes & kHighs;
      // Adding one turns 0x7F into 0x80, so DEL is caught together with the non-ASCII bytes. The
      // carry out of 0xFF again reaches only later bytes.
      uint64_t high_or_delete = (bytes | (bytes + kOnes)) & kHighs;
      uint64_t stops = controls | high_or_delete | zero_bytes(bytes ^ (kOnes * '"')) |
                       zero_bytes(bytes ^ (kOnes * '\\'));
      // The lowest mark is the first stop: bit 23 divided by 8 gives byte 2.
      if (stops != 0) return p + std::countr_zero(stops) / 8;
      p += 8;
    }
  }
  while (p != end && kEscapes[static_cast<unsigned char>(*p)] == 0) ++p;
  return p;
}

// Writes the escape of the character at p (one that must be escaped) and moves p past it.
char* WriteEscape(char* out, const char*& p, const char* end) {
  unsigned char c = static_cast<unsigned char>(*p);
  char32_t cp;
  if (utf8::IsPlainThreeByteSequence(p, end)) {  // the common case of Chinese text
    // E4 B8 AD gives 0x4000 | 0xE00 | 0x2D = 0x4E2D.
    cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(p[1]) & 0x3Fu) << 6) |
         (static_cast<unsigned char>(p[2]) & 0x3Fu);
    p += 3;
    return WriteUnicodeEscape(out, cp);
  }
  char escape = kEscapes[c];
  if (escape != '8') {
    ++p;
    if (escape == 'u') return WriteUnicodeEscape(out, c);
    out[0] = '\\';
    out[1] = escape;
    return out + 2;
  }
  cp = utf8::Decode(p, end);
  // Malformed bytes do not fail the write; they come out as the escaped replacement character.
  if (cp == utf8::kMalformed) cp = utf8::kReplacement;
  if (cp < 0x10000) return WriteUnicodeEscape(out, cp);
  // Splits into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower
  // ten bits 0x200 give DE00.
  cp -= 0x10000;
  out = WriteUnicodeEscape(out, 0xD800 + (cp >> 10));
  return WriteUnicodeEscape(out, 0xDC00 + (cp & 0x3FF));
}

}  // namespace

JsonWriter::JsonWriter() {
  Reset();
}

void JsonWriter::Reset() {
  out_.clear();
  size_ = 0;
  contexts_.assign(1, Context{});
  indentation_ = 0;
  has_reached_end_ = false;
}

// Cuts off the spare room, so the next write has to grow out_ again. The reference shows the
// writer's own buffer, which later writes change.
const std::string& JsonWriter::ToString() const {
  out_.resize(size_);
  return out_;
}

// Contexts and has_reached_end_ stay as they are; call Reset before starting another text.
std::string JsonWriter::TakeText() {
  out_.resize(size_);
  size_ = 0;
  return std::move(out_);
}

// The resize may move the buffer, so pointers into out_ taken earlier must not be used afterwards.
void JsonWriter::Grow(size_t bytes) {
  // Doubling keeps appends linear; after the text was cut to size, only what is asked for.
  size_t wanted = size_ + bytes;
  // With size_ 90, capacity 100 and 20 bytes asked for, 110 does not fit and the new size is 200.
  out_.resize(wanted <= out_.capacity() ? wanted : std::max(wanted, out_.capacity() * 2));
}

void JsonWriter::Put(std::string_view text) {
  char* out = Room(text.size());
  std::memcpy(out, text.data(), text.size());
  size_ += text.size();
}

void JsonWriter::SetIndentValue(int value) {
  // Zero must not get in, as indent_value_ is the divisor in the next call.
  if (value <= 0) return;
  // Dividing first recovers the depth: 8 at a step of 4 is two levels, which becomes 4 at a step
  // of 2.
  indentation_ = indentation_ / indent_value_ * value;
  indent_value_ = value;
}

void JsonWriter::DoValidation(Check check) {
  Context& ctx = context();
  // Counted even with validation off, because PutNewline places commas by it. A member counts
  // once, at its name, since its value arrives with expecting_value set.
  if (!ctx.expecting_value) ++ctx.count;
  if (!validate_) return;
  if (has_reached_end_) throw JsonException("A complete JSON symbol has already been written");
  switch (check) {
    case Check::InArray:
      if (!ctx.in_array) throw JsonException("Can't close an array here");
      break;
    case Check::InObject:
      if (!ctx.in_object || ctx.expecting_value) throw JsonException("Can't close an object here");
      break;
    // Unlike Value, this also passes outside all containers, which lets a text begin with an
    // object or array but not with a scalar.
    case Check::NotAProperty:
      if (ctx.in_object && !ctx.expecting_value) throw JsonException("Expected a property");
      break;
    case Check::Property:
      if (!ctx.in_object || ctx.expecting_value) throw JsonException("Can't add a property here");
      break;
    case Check::Value:
      if (!ctx.in_array && (!ctx.in_object || !ctx.expecting_value)) {
        throw JsonException("Can't add a value here");
      }
      break;
  }
}

void JsonWriter::PutNewline(bool add_comma) {
  const Context& ctx = context();
  // DoValidation has already counted the current item, so the first sees 1 and gets no comma, the
  // second sees 2. A value after its name gets neither comma nor newline.
  if (add_comma && !ctx.expecting_value && ctx.count > 1) Put(',');
  if (pretty_print_ && size_ != 0 && !ctx.expecting_value) Put('\n');
}

void JsonWriter::PutIndent() {
  if (pretty_print_ && !context().expecting_value && indentation_ > 0) {
    char* out = Room(static_cast<size_t>(indentation_));
    std::memset(out, '\t', static_cast<size_t>(indentation_));
    size_ += static_cast<size_t>(indentation_);
  }
}

void JsonWriter::BeginValue() {
  DoValidation(Check::Value);
  PutNewline(true);
  PutIndent();
}

void JsonWriter::Push(bool in_array) {
  Context ctx;
  ctx.in_array = in_array;
  ctx.in_object = !in_array;
  contexts_.push_back(ctx);
  indentation_ += indent_value_;
}

// The order matters: the newline is judged by the inner context, then expecting_value of the outer
// one is cleared, as PutIndent would otherwise skip the closing bracket's indentation. Lowering
// indentation_ first lines that bracket up with its opening line.
void JsonWriter::Pop() {
  PutNewline(false);
  contexts_.pop_back();
  if (contexts_.size() == 1) {
    has_reached_end_ = true;
  } else {
    context().expecting_value = false;
  }
  indentation_ -= indent_value_;
  PutIndent();
}

void JsonWriter::WriteObjectStart() {
  DoValidation(Check::NotAProperty);
  PutNewline(true);
  PutIndent();
  Put('{');
  Push(false);
}

void JsonWriter::WriteObjectEnd() {
  DoValidation(Check::InObject);
  Pop();
  Put('}');
}

void JsonWriter::WriteArrayStart() {
  DoValidation(Check::NotAProperty);
  PutNewline(true);
  PutIndent();
  Put('[');
  Push(true);
}

void JsonWriter::WriteArrayEnd() {
  DoValidation(Check::InArray);
  Pop();
  Put(']');
}

void JsonWriter::WritePropertyName(std::string_view name) {
  DoValidation(Check::Property);
  PutNewline(true);
  PutIndent();
  PutString(name);
  Put(pretty_print_ ? ": " : ":");
  // Set last, so that the name still gets its own separators while the value stays on its line.
  context().expecting_value = true;
}

void JsonWriter::Write(bool value) {
  BeginValue();
  Put(value ? "true" : "false");
  EndValue();
}

void JsonWriter::Write(int32_t value) {
  Write(static_cast<int64_t>(value));
}

void JsonWriter::Write(int64_t value) {
  BeginValue();
  Commit(number_text::WriteInt(Room(number_text::kMaxChars), value));
  EndValue();
}

void JsonWriter::Write(uint64_t value) {
  BeginValue();
  Commit(number_text::WriteUnsigned(Room(number_text::kMaxChars), value));
  EndValue();
}

void JsonWriter::Write(float value) {
  BeginValue();
  // When the formatter returns null, size_ has not moved, so "null" simply takes the reserved
  // place.
  if (char* end = number_text::WriteFloat(Room(number_text::kMaxChars), value)) {
    Commit(end);
  } else {
    Put("null");
  }
  EndValue();
}

void JsonWriter::Write(double value) {
  BeginValue();
  if (char* end = number_text::WriteDouble(Room(number_text::kMaxChars), value)) {
    Commit(end);
  } else {
    Put("null");
  }
  EndValue();
}

void JsonWriter::Write(std::string_view text) {
  BeginValue();
  PutString(text);
  EndValue();
}

// Without this overload a C string would pick Write(bool), because pointer to bool is a standard
// conversion and string_view a user-defined one.
void JsonWriter::Write(const char* text) {
  if (text == nullptr) {
    WriteNull();
  } else {
    Write(std::string_view(text));
  }
}

void JsonWriter::WriteNull() {
  BeginValue();
  Put("null");
  EndValue();
}

void JsonWriter::PutString(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // Room for the quotes and the text as it stands; escapes ask for more as they come.
  char* out = Room(text.size() + 2);
  char* limit = out_.data() + out_.size();
  *out++ = '"';
  for (;;) {
    const char* run = p;
    p = SkipPlain(p, end);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (p != run) {
      std::memcpy(out, run, static_cast<size_t>(p - run));
      out += p - run;
    }
    if (p == end) break;
    // Escapes, back to back as in Chinese text.
    do {
      // Asks for the longest escape, all text still unread and the closing quote. The plain runs
      // and the final quote therefore need no check of their own.
      if (static_cast<size_t>(limit - out) < kLongestEscape + static_cast<size_t>(end - p) + 1) {
        // Commit comes first so that Grow counts the bytes written so far; out and limit are then
        // fetched anew because the buffer may have moved.
        Commit(out);
        out = Room(kLongestEscape + static_cast<size_t>(end - p) + 1);
        limit = out_.data() + out_.size();
      }
      out = WriteEscape(out, p, end);
    } while (p != end && kEscapes[static_cast<unsigned char>(*p)] != 0);
  }
  *out++ = '"';
  Commit(out);
}

}  // namespace xq
