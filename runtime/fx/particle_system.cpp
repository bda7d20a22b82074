#include "runtime/fx/particle_system.h"

#include <cmath>

#include "runtime/core/time.h"

namespace rt {
namespace {

// Frame times add up with rounding errors: a second of 1/60 s frames may fall short by one
// part in 10^15, which must still count as the whole second.
constexpr double kTimeSlack = 1e-9;

}  // namespace

void ParticleSystem::Fields(FieldVisitor& f) {
  Script::Fields(f);
  f("duration", duration);
  f("loop", loop);
  f("playOnAwake", playOnAwake);
}

std::string ParticleSystem::Describe() const {
  return playing_ ? "playing" : "stopped";
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  elapsed_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
  elapsed_ = 0;
}

void ParticleSystem::Update() {
  if (!playing_) return;
  elapsed_ += Time::deltaTime();
  if (elapsed_ + kTimeSlack < duration) return;
  if (!loop) {
    Stop();
  } else if (duration > 0) {
    elapsed_ = std::fmod(elapsed_ + kTimeSlack, double(duration));
  }
}

}  // namespace rt
