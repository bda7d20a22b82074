#include "framework/json/json_writer.h"

#include "framework/json/json_exception.h"
#include "framework/json/number_text.h"
#include "framework/json/utf8.h"

namespace xq {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendUnicodeEscape(std::string& out, uint32_t unit) {
  char escape[6] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15],
                    kHex[(unit >> 4) & 15], kHex[unit & 15]};
  out.append(escape, 6);
}

bool NeedsEscape(unsigned char c) { return c < 0x20 || c > 0x7E || c == '"' || c == '\\'; }

// A three-byte sequence whose lead (E1 to EC, EE, EF) admits every continuation byte, so
// that it can be neither overlong nor a surrogate.
bool IsPlainThreeByteSequence(const char* p, const char* end) {
  auto byte = [p](int i) { return static_cast<unsigned char>(p[i]); };
  if (end - p < 3 || byte(0) < 0xE1 || byte(0) > 0xEF || byte(0) == 0xED) return false;
  return (byte(1) & 0xC0) == 0x80 && (byte(2) & 0xC0) == 0x80;
}

}  // namespace

JsonWriter::JsonWriter() { Reset(); }

void JsonWriter::Reset() {
  out_.clear();
  contexts_.assign(1, Context{});
  indentation_ = 0;
  has_reached_end_ = false;
}

void JsonWriter::SetIndentValue(int value) {
  if (value <= 0) return;
  indentation_ = indentation_ / indent_value_ * value;
  indent_value_ = value;
}

void JsonWriter::DoValidation(Check check) {
  Context& ctx = context();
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
  if (add_comma && !ctx.expecting_value && ctx.count > 1) out_.push_back(',');
  if (pretty_print_ && !out_.empty() && !ctx.expecting_value) out_.push_back('\n');
}

void JsonWriter::PutIndent() {
  if (pretty_print_ && !context().expecting_value) out_.append(indentation_, '\t');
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
  out_.push_back('{');
  Push(false);
}

void JsonWriter::WriteObjectEnd() {
  DoValidation(Check::InObject);
  Pop();
  out_.push_back('}');
}

void JsonWriter::WriteArrayStart() {
  DoValidation(Check::NotAProperty);
  PutNewline(true);
  PutIndent();
  out_.push_back('[');
  Push(true);
}

void JsonWriter::WriteArrayEnd() {
  DoValidation(Check::InArray);
  Pop();
  out_.push_back(']');
}

void JsonWriter::WritePropertyName(std::string_view name) {
  DoValidation(Check::Property);
  PutNewline(true);
  PutIndent();
  PutString(name);
  out_.append(pretty_print_ ? ": " : ":");
  context().expecting_value = true;
}

void JsonWriter::Write(bool value) {
  BeginValue();
  out_.append(value ? "true" : "false");
  EndValue();
}

void JsonWriter::Write(int32_t value) { Write(static_cast<int64_t>(value)); }

void JsonWriter::Write(int64_t value) {
  BeginValue();
  number_text::AppendInt(out_, value);
  EndValue();
}

void JsonWriter::Write(uint64_t value) {
  BeginValue();
  number_text::AppendUnsigned(out_, value);
  EndValue();
}

void JsonWriter::Write(float value) {
  BeginValue();
  if (!number_text::AppendFloat(out_, value)) out_.append("null");
  EndValue();
}

void JsonWriter::Write(double value) {
  BeginValue();
  if (!number_text::AppendDouble(out_, value)) out_.append("null");
  EndValue();
}

void JsonWriter::Write(std::string_view text) {
  BeginValue();
  PutString(text);
  EndValue();
}

void JsonWriter::Write(const char* text) {
  if (text == nullptr) {
    WriteNull();
  } else {
    Write(std::string_view(text));
  }
}

void JsonWriter::WriteNull() {
  BeginValue();
  out_.append("null");
  EndValue();
}

void JsonWriter::PutString(std::string_view text) {
  out_.push_back('"');
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end) {
    const char* run = p;
    while (p != end && !NeedsEscape(static_cast<unsigned char>(*p))) ++p;
    out_.append(run, p);
    if (p == end) break;
    unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '"': out_.append("\\\""); ++p; continue;
      case '\\': out_.append("\\\\"); ++p; continue;
      case '\n': out_.append("\\n"); ++p; continue;
      case '\r': out_.append("\\r"); ++p; continue;
      case '\t': out_.append("\\t"); ++p; continue;
      case '\f': out_.append("\\f"); ++p; continue;
      case '\b': out_.append("\\b"); ++p; continue;
      default: break;
    }
    if (c < 0x80) {
      AppendUnicodeEscape(out_, c);
      ++p;
      continue;
    }
    char32_t cp;
    if (IsPlainThreeByteSequence(p, end)) {  // the common case of Chinese text, inline
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(p[1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(p[2]) & 0x3Fu);
      p += 3;
    } else {
      cp = utf8::Decode(p, end);
      if (cp == utf8::kMalformed) cp = utf8::kReplacement;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      AppendUnicodeEscape(out_, 0xD800 + (cp >> 10));
      AppendUnicodeEscape(out_, 0xDC00 + (cp & 0x3FF));
    } else {
      AppendUnicodeEscape(out_, cp);
    }
  }
  out_.push_back('"');
}

}  // namespace xq
