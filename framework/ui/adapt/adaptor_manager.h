#pragma once
// Per-orientation layouts: every registered adaptor applies its landscape or portrait settings
// once each time the screen turns (never per frame), and at once when it registers.
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace xq {

class ComponentAdaptor;

class AdaptorManager : public rt::Script {
  RT_COMPONENT(AdaptorManager, rt::Script)

 public:
  static inline AdaptorManager* Instance = nullptr;

  // Wider than high; a square screen counts as portrait.
  static bool IsLandscape();

  // (Not named Register: that is the runtime's hook of every script.)
  void RegisterAdaptor(ComponentAdaptor* adaptor);
  void Remove(ComponentAdaptor* adaptor);
  bool currentState() const { return currentState_; }

 protected:
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void Update() override;

 private:
  std::vector<rt::Ref<ComponentAdaptor>> adaptors_;
  bool currentState_ = false;
};

// The base of the adaptors: registers when it starts (which applies it), leaves when destroyed.
class ComponentAdaptor : public rt::Script {
 public:
  virtual void ApplyConfig() = 0;
  void OnChange() { ApplyConfig(); }

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace xq
