// ParticleRenderer: an effect (explosion, smoke, muzzle flash, burn mark) and its emission in time.
//
// The emission runs headless in scaled time, so a frozen game freezes its effects (unless the
// effect is set to real time: the player's own explosion plays out over the end screen); drawing
// reads `time()`, `particleCount()` and `maxParticleSize` and makes up the particles itself.
#pragma once

#include "platform/core/math.h"
#include "platform/engine/component.h"

namespace iron {

enum class ParticleEffect { Explosion, Smoke, MuzzleFlash, BurnMark };

class ParticleRenderer : public Component {
  public:
    ParticleEffect effect = ParticleEffect::Explosion;
    /// The largest a particle is drawn, in metres; effects shrink it to fade out.
    float maxParticleSize = 0.5f;
    Color color = Color::white();
    /// Seconds of emission from the start; a looping effect emits for as long as it plays.
    float duration = 1;
    bool looping = false;
    float emissionRate = 30;     // particles per second while emitting
    float particleLifetime = 1;  // seconds each particle lives
    bool playOnActivate = true;
    /// Runs in real time: it plays on while the game is frozen.
    bool realTime = false;

    /// Starts the emission from the beginning.
    void play();
    /// Ends the emission; particles already out live their lifetime.
    void stop();
    /// Seconds since the emission started (scaled time, or real time with `realTime`).
    float time() const { return time_; }
    bool isEmitting() const;
    /// Emitting, or still showing particles.
    bool isAlive() const;
    /// How many particles are out now.
    int particleCount() const;

    void onActivate() override;
    void onFrame() override;

  private:
    float emissionEnd() const;
    float time_ = 0;
    float stoppedAt_ = -1;  // < 0: not stopped
    bool playing_ = false;
};

}  // namespace iron
