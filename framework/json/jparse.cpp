// Building the token tree straight from the lexer. The pull reader's grammar, by recursive
// descent: going through the reader's token-at-a-time state machine took a third of a parse.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "framework/json/jarray.h"
#include "framework/json/jobject.h"
#include "framework/json/json_grammar.h"
#include "framework/json/json_lexer.h"
#include "framework/json/jvalue.h"
#include "framework/json/token_pool.h"

namespace xq {

// Reads the members and elements of the open containers onto a scratch stack and moves each
// container's share into it at its end, so that every container is allocated once at
// its final size. The depth bound limits the recursion.
class JsonTreeBuilder {
 public:
  explicit JsonTreeBuilder(std::string_view json) : lexer_(json) {}

  // The first object or array of the text; null for blank text.
  JTokenPtr ReadDocument() {
    Kind kind = lexer_.Next();
    if (kind == Kind::End) {
      if (lexer_.EndedInsideToken()) json_grammar::ThrowIncomplete();
      return nullptr;
    }
    if (!IsChar(kind, '{') && !IsChar(kind, '[')) json_grammar::ThrowInvalidToken(lexer_, kind);
    return ReadValue(kind, 1);
  }

 private:
  using Kind = JsonLexer::Kind;

  // Objects with more members than this are filled directly, through the object's index.
  static constexpr size_t kScratchMembers = 16;

  bool IsChar(Kind kind, char c) const { return kind == Kind::Char && lexer_.Char() == c; }

  // The next token, inside the top value.
  Kind NextInside() {
    Kind kind = lexer_.Next();
    if (kind == Kind::End) json_grammar::ThrowIncomplete();
    return kind;
  }

  // After a member or element: true for a comma, false for the closing character.
  bool NextSeparator(char close) {
    if (lexer_.Skip(',')) return true;
    Kind kind = NextInside();
    if (IsChar(kind, ',')) return true;
    if (IsChar(kind, close)) return false;
    json_grammar::ThrowInvalidToken(lexer_, kind);
  }

  // The value that starts with the token just read; a container opens at the given depth.
  JTokenPtr ReadValue(Kind kind, int depth) {
    switch (kind) {
      case Kind::Char:
        if (lexer_.Char() == '{' || lexer_.Char() == '[') {
          if (depth > json_grammar::kMaxDepth) json_grammar::ThrowTooDeep();
          return lexer_.Char() == '{' ? ReadObject(depth) : ReadArray(depth);
        }
        break;
      case Kind::Number:
        return ReadNumber();
      case Kind::String:
        return ReadString();
      case Kind::True:
        return token_pool::MakeShared<JBool>(true);
      case Kind::False:
        return token_pool::MakeShared<JBool>(false);
      case Kind::Null:
        return token_pool::MakeShared<JNull>();
      case Kind::End:
        break;
    }
    json_grammar::ThrowInvalidToken(lexer_, kind);
  }

  JTokenPtr ReadNumber() {
    using NumberKind = json_grammar::Number::Kind;
    json_grammar::Number number = json_grammar::ReadNumber(lexer_);
    switch (number.kind) {
      case NumberKind::Int:
        return token_pool::MakeShared<JInt>(static_cast<int32_t>(number.integer));
      case NumberKind::Long:
        return token_pool::MakeShared<JLong>(number.integer);
      case NumberKind::Float:
        return token_pool::MakeShared<JFloat>(number.single);
      case NumberKind::Double:
        return token_pool::MakeShared<JDouble>(number.real);
    }
    return nullptr;
  }

  JTokenPtr ReadString() {
    auto token = token_pool::MakeShared<JString>(std::string());
    token->value_.assign(lexer_.TextView());
    return token;
  }

  // The length and first bytes of a key: keys with different prints differ.
  static uint64_t KeyPrint(std::string_view key) {
    uint64_t print = key.size();
    if (key.size() >= 8) {
      uint64_t first;
      std::memcpy(&first, key.data(), 8);
      return print ^ first;
    }
    for (size_t i = 0; i < key.size(); ++i)
      print |= uint64_t{static_cast<unsigned char>(key[i])} << (8 * (i + 1));
    return print;
  }

  // Each member's value waits on the scratch stack named by its key, with the key's print
  // beside it; the key is copied into the object from the name when the object is complete.
  JTokenPtr ReadObject(int depth) {
    auto object = token_pool::MakeShared<JObject>();
    const Marks marks{scratch_.size(), prints_.size()};
    bool direct = false;
    Kind kind = NextInside();
    if (!IsChar(kind, '}')) {
      for (;;) {
        if (kind != Kind::String) json_grammar::ThrowInvalidToken(lexer_, kind);
        std::string key(lexer_.TextView());  // the next token may take the lexer's buffer
        if (!lexer_.Skip(':')) {
          kind = NextInside();
          if (!IsChar(kind, ':')) json_grammar::ThrowInvalidToken(lexer_, kind);
        }
        JTokenPtr value = ReadValue(NextInside(), depth + 1);
        if (direct) {
          object->Store(std::move(key), std::move(value));
        } else {
          uint64_t print = KeyPrint(key);
          value->name_ = std::move(key);
          AddScratchMember(std::move(value), print, marks);
          if (prints_.size() - marks.prints > kScratchMembers) {
            MoveMembers(*object, marks);
            direct = true;
          }
        }
        if (!NextSeparator('}')) break;
        kind = NextInside();
      }
    }
    if (!direct) MoveMembers(*object, marks);
    return object;
  }

  // Where an object's share of the scratch stacks begins.
  struct Marks {
    size_t values;
    size_t prints;
  };

  void AddScratchMember(JTokenPtr value, uint64_t print, const Marks& marks) {
    for (size_t i = marks.prints; i < prints_.size(); ++i) {
      if (prints_[i] != print) continue;
      JTokenPtr& same = scratch_[marks.values + (i - marks.prints)];
      if (same->name_ == value->name_) {
        same = std::move(value);  // a repeated name replaces the member in place
        return;
      }
    }
    scratch_.push_back(std::move(value));
    prints_.push_back(print);
  }

  void MoveMembers(JObject& object, const Marks& marks) {
    auto first = scratch_.begin() + static_cast<long>(marks.values);
    object.members_.reserve(static_cast<size_t>(scratch_.end() - first));
    for (auto it = first; it != scratch_.end(); ++it)
      object.members_.emplace_back((*it)->name_, std::move(*it));
    scratch_.erase(first, scratch_.end());
    prints_.erase(prints_.begin() + static_cast<long>(marks.prints), prints_.end());
  }

  JTokenPtr ReadArray(int depth) {
    auto array = token_pool::MakeShared<JArray>();
    const size_t mark = scratch_.size();
    Kind kind = NextInside();
    if (!IsChar(kind, ']')) {
      for (;;) {
        scratch_.push_back(ReadValue(kind, depth + 1));
        if (!NextSeparator(']')) break;
        kind = NextInside();
      }
    }
    auto first = scratch_.begin() + static_cast<long>(mark);
    array->items_.assign(std::make_move_iterator(first), std::make_move_iterator(scratch_.end()));
    scratch_.erase(first, scratch_.end());
    return array;
  }

  JsonLexer lexer_;
  std::vector<JTokenPtr> scratch_;  // the elements and member values of the open containers
  std::vector<uint64_t> prints_;    // the key prints of the open objects' members
};

JTokenPtr JToken::Parse(std::string_view json) {
  return JsonTreeBuilder(json).ReadDocument();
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
