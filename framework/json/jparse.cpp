// Building the token tree from the reader.

#include <algorithm>
#include <iterator>
#include <vector>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/json/json_reader.h"
#include "framework/json/jvalue.h"
#include "framework/json/token_pool.h"

namespace xq {

// Reads the members and elements of the open containers onto two scratch stacks and moves
// each container's share into it at its end, so that every container is allocated once at
// its final size. The reader bounds the nesting, and so the recursion.
class JsonTreeBuilder {
 public:
  explicit JsonTreeBuilder(JsonReader& reader) : reader_(reader) {}

  // The token that starts at the reader's current token, read to its end.
  JTokenPtr Read() {
    switch (reader_.Token()) {
      case JsonToken::ObjectStart: return ReadObject();
      case JsonToken::ArrayStart: return ReadArray();
      case JsonToken::Int: return token_pool::MakeShared<JInt>(reader_.IntValue());
      case JsonToken::Long: return token_pool::MakeShared<JLong>(reader_.LongValue());
      case JsonToken::Float: return token_pool::MakeShared<JFloat>(reader_.FloatValue());
      case JsonToken::Double: return token_pool::MakeShared<JDouble>(reader_.DoubleValue());
      case JsonToken::String: return token_pool::MakeShared<JString>(reader_.StringValue());
      case JsonToken::Boolean: return token_pool::MakeShared<JBool>(reader_.BoolValue());
      case JsonToken::Null: return token_pool::MakeShared<JNull>();
      default: return nullptr;
    }
  }

 private:
  // Objects with more members than this are filled directly, through the object's index.
  static constexpr size_t kScratchMembers = 16;

  JTokenPtr ReadObject() {
    auto object = token_pool::MakeShared<JObject>();
    const size_t mark = members_.size();
    bool direct = false;
    while (reader_.Read() && reader_.Token() == JsonToken::PropertyName) {
      std::string key = reader_.StringValue();
      reader_.Read();
      JTokenPtr value = Read();
      if (direct) {
        object->Store(std::move(key), std::move(value));
        continue;
      }
      value->SetName(key);
      auto first = members_.begin() + static_cast<long>(mark);
      auto same = std::find_if(first, members_.end(), [&](const auto& m) { return m.first == key; });
      if (same != members_.end()) {
        same->second = std::move(value);  // a repeated name replaces the member in place
        continue;
      }
      members_.emplace_back(std::move(key), std::move(value));
      if (members_.size() - mark > kScratchMembers) {
        MoveMembers(*object, mark);
        direct = true;
      }
    }
    if (!direct) MoveMembers(*object, mark);
    return object;
  }

  void MoveMembers(JObject& object, size_t mark) {
    auto first = members_.begin() + static_cast<long>(mark);
    object.members_.assign(std::make_move_iterator(first), std::make_move_iterator(members_.end()));
    members_.erase(first, members_.end());
  }

  JTokenPtr ReadArray() {
    auto array = token_pool::MakeShared<JArray>();
    const size_t mark = items_.size();
    while (reader_.Read() && reader_.Token() != JsonToken::ArrayEnd) items_.push_back(Read());
    auto first = items_.begin() + static_cast<long>(mark);
    array->items_.assign(std::make_move_iterator(first), std::make_move_iterator(items_.end()));
    items_.erase(first, items_.end());
    return array;
  }

  JsonReader& reader_;
  std::vector<JObject::Member> members_;
  std::vector<JTokenPtr> items_;
};

JTokenPtr JToken::Parse(std::string_view json) {
  JsonReader reader(json);
  if (!reader.Read()) return nullptr;
  return JsonTreeBuilder(reader).Read();
}

JTokenPtr JToken::OptParse(std::string_view json, JTokenPtr def) {
  try {
    JTokenPtr parsed = Parse(json);
    return parsed ? parsed : def;
  } catch (const std::exception&) {
    return def;
  }
}

}  // namespace xq
