// Swinging limbs while their model walks.
#include "platform/anim/limb_swing.h"

#include <cmath>

#include "platform/anim/animation_controller.h"
#include "platform/anim/animation_player.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/visual/picture_only.h"

namespace iron {

// Swings a limb about the rotation it had at creation. Each frame walking() asks the cached chain
// of controllers and players whether the model moves; onFrame() then advances or eases the angle
// and sets the rotation from it.
void LimbSwing::onCreate() {
    rest_ = object().localRotation();
}

void LimbSwing::onFirstFrame() {
    if (onlyMovesThePicture(*this)) stopFrameTicks();
}

const PooledVector<LimbSwing::Link>& LimbSwing::chain() const {
    if (watch_.stale(scene())) {
        chain_.clear();
        for (const SceneObject* at = &object(); at; at = at->parent())
            chain_.push_back({at->get<AnimationController>(), at->get<AnimationPlayer>()});
    }
    return chain_;
}

bool LimbSwing::walking() const {
    for (const Link& at : chain()) {
        // The nearest controller that has the parameter decides, even when its value means
        // standing still; controllers without it are passed over.
        if (!floatParameter.empty())
            if (auto* c = at.controller; c && c->hasParameter(floatParameter))
                return std::fabs(c->getFloat(floatParameter)) > 0.05f;
        if (!clip.empty())
            if (auto* p = at.player) return p->isPlaying(clip);
    }
    return false;
}

void LimbSwing::onFrame() {
    float dt = frameTime().frameStep();
    if (walking()) {
        time_ += dt;
        angle_ =
            amplitude * std::sin(2 * math::kPi * cyclesPerSecond * time_ + phase * math::kDegToRad);
    } else {
        // Back to rest over about a fifth of a second, and the cycle starts afresh.
        angle_ = math::moveTowards(angle_, 0, std::fabs(amplitude) * 5 * dt);
        if (angle_ == 0) time_ = 0;
    }
    // Built from the rest rotation each frame, not from the current one, so the swing cannot add
    // up and angle 0 is exactly the rest pose.
    object().setLocalRotation(rest_ * Quat::angleAxis(angle_, axis));
}

}  // namespace iron
