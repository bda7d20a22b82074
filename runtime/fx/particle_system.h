#pragma once
// A stand-in for a particle effect: it draws no particles, it only keeps the effect's
// timeline, so that code can start, stop and wait for effects. Playing, it runs for
// `duration` seconds of scaled time and then stops by itself, unless it loops. With
// playOnAwake it starts when its object first becomes active.

#include "runtime/core/fields.h"
#include "runtime/core/registry.h"
#include "runtime/core/script.h"

namespace rt {

class ParticleSystem : public Script {
  RT_COMPONENT(ParticleSystem, Script)

 public:
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;

  // From the start (again, when it was playing).
  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  // Seconds into the current cycle.
  double time() const { return elapsed_; }

  void Fields(FieldVisitor& f) override;
  std::string Describe() const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool playing_ = false;
  double elapsed_ = 0;
};

}  // namespace rt
