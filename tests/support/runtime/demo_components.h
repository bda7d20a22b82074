#pragma once
// Small registered components that the runtime's test templates are made of: a text label,
// a clickable, a screen with bound references and handlers, and a list row.

#include <memory>
#include <string>
#include <vector>

#include "runtime/assets/sprite.h"
#include "runtime/core/event.h"
#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt::demo {

enum class Align { Left, Center, Right };

class Label : public Behaviour {
  RT_COMPONENT(Label, Behaviour)

 public:
  std::string text;
  int fontSize = 24;
  Color color = Color::White();
  Align align = Align::Left;
  void Fields(FieldVisitor& f) override;
  std::string Describe() const override { return "\"" + text + "\""; }
};

class Clicker : public Behaviour {
  RT_COMPONENT(Clicker, Behaviour)

 public:
  Event<> onClick;
  void Fields(FieldVisitor& f) override { f("onClick", onClick); }
};

struct Margins {
  int left = 0, right = 0;
  void Fields(FieldVisitor& f) {
    f("left", left);
    f("right", right);
  }
};

class Demo : public Script {
  RT_COMPONENT(Demo, Script)

 public:
  Ref<Label> TitleText, ContentText;
  Ref<Clicker> BtnOk;
  Ref<GameObject> goClose;
  std::shared_ptr<Sprite> icon;
  Margins margins;
  std::vector<std::string> tags;
  std::vector<std::string> calls;  // what the handlers were called with

  void OnOk() { calls.push_back("OnOk"); }
  void OnCount(int n) { calls.push_back("OnCount(" + std::to_string(n) + ")"); }
  void Fields(FieldVisitor& f) override;
  void Methods(MethodTable& m) override;
};

class Row : public Behaviour {
  RT_COMPONENT(Row, Behaviour)

 public:
  Ref<Label> label;       // inside the row
  Ref<GameObject> owner;  // outside it
  void Fields(FieldVisitor& f) override {
    f("label", label, Optional);
    f("owner", owner, Optional);
  }
};

}  // namespace rt::demo
