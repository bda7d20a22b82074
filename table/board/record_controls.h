#pragma once
// The record replay's controls: the auto-play button, the forward and backward step buttons
// and the move counter, kept in step with the game while shown.

#include <vector>

#include "core/client/client_event.h"
#include "runtime/core/ref.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {
class Button;
class Text;
}  // namespace rt

namespace xq {

// Listens to the game's events from being shown to being hidden.
class GameEventsListener : public rt::Script {
 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The events and what each runs.
  virtual void Listen() = 0;
  void On(const ClientEvent& evt, void (GameEventsListener::*step)());

 private:
  std::vector<std::pair<const ClientEvent*, ListenerHandle>> listeners_;
};

class StepBtn final : public GameEventsListener {
  RT_COMPONENT(StepBtn, GameEventsListener)

 public:
  bool next = true;  // forward; false: backward
  bool autoPlay = false;

  void setAuto(bool v);
  void refresh();
  // Forward plays the record's next move, backward takes the last one back.
  void OnClick();

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Listen() override;
};

class AutoBtn final : public GameEventsListener {
  RT_COMPONENT(AutoBtn, GameEventsListener)

 public:
  static constexpr double kStepDelay = 1.0;  // s after each move's animation

  rt::Ref<rt::GameObject> play, stop;
  std::vector<rt::Ref<StepBtn>> buttons;
  bool autoPlay = false;

  void OnClick();
  void SetAuto(bool v);

  void Fields(rt::FieldVisitor& f) override;
  void Methods(rt::MethodTable& m) override;

 protected:
  void Listen() override;
  void OnDisable() override;

 private:
  void Schedule(double delay);
  void StepOnce();
  void OnMoved();
  void OnStarted();
  void RefreshEnabled();

  rt::TimerId pending_;
};

class StepNumLabel final : public GameEventsListener {
  RT_COMPONENT(StepNumLabel, GameEventsListener)

 public:
  rt::Ref<rt::Text> text;
  rt::Ref<rt::Button> playBtn;

  void Refresh();

  void Fields(rt::FieldVisitor& f) override;

 protected:
  void Listen() override;
  void OnEnable() override;
};

}  // namespace xq
