#pragma once
// A script that writes every hook it receives into a shared journal as "<label>.<Hook>".

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/gameobject.h"
#include "runtime/core/script.h"

namespace rt::testing {

using Journal = std::vector<std::string>;

class Recorder : public Script {
 public:
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  std::string_view TypeName() const override { return "Recorder"; }

  // Runs inside Update, after the entry is written.
  std::function<void(Recorder&)> onUpdate;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnRectTransformDimensionsChange() override { Note("OnRectTransformDimensionsChange"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

 private:
  void Note(const char* hook) { journal_->push_back(label_ + "." + hook); }
  Journal* journal_;
  std::string label_;
};

// The entries of `journal` that end with ".<hook>", in order.
inline std::vector<std::string> Only(const Journal& journal, const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& entry : journal) {
    if (entry.size() > hook.size() && entry.ends_with("." + hook)) out.push_back(entry);
  }
  return out;
}

}  // namespace rt::testing

namespace rt::testing {

// Test lookups that fail loudly instead of handing back nullptr.
template <class T>
T& Must(T* p) {
  if (!p) throw std::runtime_error("missing object");
  return *p;
}
inline GameObject& ChildOf(GameObject& go, std::string_view path) {
  return *Must(go.transform().Find(path)).gameObject();
}
template <class T>
T& ComponentOf(GameObject& go) {
  return Must(go.GetComponent<T>());
}

}  // namespace rt::testing
