/*
 * Names the fields of Label and Demo for a FieldVisitor and Demo's two handlers for a MethodTable;
 * Demo calls Super first, so the base's entries come before its own.
 */
#include "tests/support/runtime/demo_components.h"

namespace rt::demo {

void Label::Fields(FieldVisitor& f) {
  f("text", text);
  f("fontSize", fontSize);
  f("color", color);
  f("align", align, {"left", "center", "right"});
}

void Demo::Fields(FieldVisitor& f) {
  Super::Fields(f);
  f("TitleText", TitleText, Optional);
  f("ContentText", ContentText);
  f("BtnOk", BtnOk);
  f("goClose", goClose);
  f("icon", icon);
  f("margins", margins);
  f("tags", tags);
}

void Demo::Methods(MethodTable& m) {
  Super::Methods(m);
  m.Add("OnOk", &Demo::OnOk);
  m.Add("OnCount", &Demo::OnCount);
}

}  // namespace rt::demo
