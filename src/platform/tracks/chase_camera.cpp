// ChaseCamera: smoothed follow of the target's interpolated pose.
#include "platform/tracks/chase_camera.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/body.h"

namespace iron {

namespace {
Ref<ChaseCamera>& last() {
    static Ref<ChaseCamera> camera;
    return camera;
}
}  // namespace

ChaseCamera* ChaseCamera::instance() {
    ChaseCamera* c = last().get();
    return c && c->isActive() ? c : nullptr;
}

void ChaseCamera::onActivate() {
    last() = this;
    snap_ = true;
}

void ChaseCamera::setTarget(SceneObject* vehicle) {
    target = vehicle;
    snap_ = true;
}

void ChaseCamera::onLateFrame() {
    SceneObject* t = target.get();
    if (!t) return;
    Vec3 p = t->position();
    Quat q = t->rotation();
    if (Body* b = t->get<Body>()) {
        p = b->interpolatedPosition();
        q = b->interpolatedRotation();
    }
    Vec3 ahead = q.forward();
    ahead.y = 0;
    if (ahead.lengthSq() > 1e-6f)
        heading_ = ahead.normalized();  // pointing straight up or down: keep the last
    Vec3 wanted = p - heading_ * distance + Vec3::up() * height;
    float dt = frameTime().frameStep();
    if (snap_) {
        follow_ = wanted;
        clearance_.reset();
    } else if (dt > 0) {
        float k = 1 - std::exp(-smoothing * dt);
        follow_ = lerp(follow_, wanted, k);
    } else {
        return;  // frozen
    }
    snap_ = false;
    // The look point is the pivot; the hull's middle, below it, is surely clear of scenery.
    const Vec3 look = p + Vec3::up() * lookHeight;
    // Keeping the view out of walls only serves the picture.
    object().setPosition(
        engine().nothingDraws()
            ? follow_
            : clearance_.place(*scene(), p + Vec3::up() * (lookHeight * 0.5f), look, follow_, dt));
    object().lookAt(look);
}

}  // namespace iron
