// Building the token tree from the reader.

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/json/json_reader.h"
#include "framework/json/jvalue.h"

namespace xq {

// Builds the token that starts at the reader's current token, reading to its end. The
// reader bounds the nesting, and so this recursion.
JTokenPtr ReadTokenTree(JsonReader& reader) {
  switch (reader.Token()) {
    case JsonToken::ObjectStart: {
      auto object = std::make_shared<JObject>();
      // Each recursive call leaves the reader on the last token of its value, so this Read moves
      // on to the next name or the end of the object.
      while (reader.Read() && reader.Token() == JsonToken::PropertyName) {
        std::string key = reader.StringValue();
        // Steps from the name to the first token of its value, which is where ReadTokenTree
        // expects to start.
        reader.Read();
        // Store replaces a repeated name in place, so {"a":1,"a":2} gives one member with the
        // value 2.
        object->Store(std::move(key), ReadTokenTree(reader));
      }
      return object;
    }
    case JsonToken::ArrayStart: {
      auto array = std::make_shared<JArray>();
      while (reader.Read() && reader.Token() != JsonToken::ArrayEnd) {
        array->items_.push_back(ReadTokenTree(reader));
      }
      return array;
    }
    case JsonToken::Int: return std::make_shared<JInt>(reader.IntValue());
    case JsonToken::Long: return std::make_shared<JLong>(reader.LongValue());
    case JsonToken::Float: return std::make_shared<JFloat>(reader.FloatValue());
    case JsonToken::Double: return std::make_shared<JDouble>(reader.DoubleValue());
    case JsonToken::String: return std::make_shared<JString>(reader.StringValue());
    case JsonToken::Boolean: return std::make_shared<JBool>(reader.BoolValue());
    case JsonToken::Null: return std::make_shared<JNull>();
    default: return nullptr;
  }
}

JTokenPtr JToken::Parse(std::string_view json) {
  JsonReader reader(json);
  // Text without any token gives null rather than an exception.
  if (!reader.Read()) return nullptr;
  return ReadTokenTree(reader);
}

JTokenPtr JToken::OptParse(std::string_view json, JTokenPtr def) {
  try {
    JTokenPtr parsed = Parse(json);
    // The default stands in both for a null result and, through the handler below, for text that
    // throws.
    return parsed ? parsed : def;
  } catch (const std::exception&) {
    return def;
  }
}

}  // namespace xq
