// DeadReplacementEffectHandler: the wreck of a destroyed tank blows its loose parts apart, then
// goes.
#pragma once

#include <vector>

#include "platform/core/block_pool.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/physics/body.h"

namespace iron {

class DeadReplacementEffectHandler : public Component {
  public:
    static constexpr float kExplosionStrength = 200.0f;
    static constexpr float kExplosionRadius = 50.0f;
    /// Seconds of scaled time the wreck lies there.
    static constexpr float kLifetime = 6.0f;

    /// The physics bodies of the wreck's object and of its active descendants. Set by the code,
    /// in storage from the block pool (wrecks come and go all battle long).
    PooledVector<Ref<Body>> Parts;

    /// Collects `Parts`, pushes each one away from the wreck's centre (strength 200, radius 50,
    /// no upward modifier, a continuous force) and schedules the wreck's removal after 6 s.
    void onFirstFrame() override;

    static void describe(TypeBuilder<DeadReplacementEffectHandler>& t);
};

}  // namespace iron
