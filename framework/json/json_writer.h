#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xq {

// Writes JSON text into one buffer. Compact by default; PrettyPrint puts every member and
// element on its own line, indented by IndentValue tabs per level. Every character outside
// printable ASCII is escaped as \uXXXX (UTF-16 code units, so Chinese text goes out as
// escapes and characters beyond the basic plane as two escaped surrogates). With Validate
// on (the default) a misplaced call throws JsonException.
class JsonWriter {
 public:
  JsonWriter();

  void WriteObjectStart();
  void WriteObjectEnd();
  void WriteArrayStart();
  void WriteArrayEnd();
  void WritePropertyName(std::string_view name);
  void Write(bool value);
  void Write(int32_t value);
  void Write(int64_t value);
  void Write(uint64_t value);
  // Not-a-number and the infinities have no JSON form and are written as null.
  void Write(float value);
  void Write(double value);
  void Write(std::string_view text);
  void Write(const char* text);  // a null pointer writes null
  void WriteNull();

  bool PrettyPrint() const { return pretty_print_; }
  void SetPrettyPrint(bool on) { pretty_print_ = on; }
  int IndentValue() const { return indent_value_; }
  // Rescales the indentation already in effect.
  void SetIndentValue(int value);
  bool Validate() const { return validate_; }
  void SetValidate(bool on) { validate_ = on; }

  // Empties the buffer and the context stack.
  void Reset();
  // The text so far.
  const std::string& ToString() const;
  std::string TakeText();

 private:
  struct Context {
    int32_t count = 0;
    bool in_array = false;
    bool in_object = false;
    bool expecting_value = false;
  };
  enum class Check { InArray, InObject, NotAProperty, Property, Value };

  void DoValidation(Check check);
  void PutNewline(bool add_comma);
  void PutIndent();
  void BeginValue();
  void EndValue() { context().expecting_value = false; }
  void Push(bool in_array);
  void Pop();
  void PutString(std::string_view text);
  Context& context() { return contexts_.back(); }

  // Room for `bytes` more at the end of the text; returns the end, to write at and Commit.
  char* Room(size_t bytes) {
    if (out_.size() - size_ < bytes) Grow(bytes);
    return out_.data() + size_;
  }
  void Commit(const char* end) { size_ = static_cast<size_t>(end - out_.data()); }
  void Grow(size_t bytes);
  void Put(char c) {
    *Room(1) = c;
    ++size_;
  }
  void Put(std::string_view text);

  // The text is out_'s first size_ bytes: the buffer runs ahead of it so that values are
  // written in place, and is cut to the text when the text is asked for.
  mutable std::string out_;
  size_t size_ = 0;
  std::vector<Context> contexts_;
  bool pretty_print_ = false;
  bool validate_ = true;
  int indent_value_ = 1;
  int indentation_ = 0;
  bool has_reached_end_ = false;
};

}  // namespace xq
