// PlayerHitFeedback: the hit flash, the marker toward the shooter and the low-armour warning.
#include "combat/player_hit_feedback.h"

#include <algorithm>
#include <cmath>

#include "combat/battle_link.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "platform/visual/camera.h"
#include "progress/saved_progress.h"

namespace iron {

// Turns hits and low armour into the alpha of the edge images, a marker's place and fade, and a
// repeated warning sound. A call to playerHit loads two countdowns and keeps the shot's origin;
// onLateFrame runs the countdowns down in real time and draws from what is left. Both go through
// updateLowArmour, whose low_ flag carries the last answer over, so a drop can be told from armour
// that stays low. The first frame zeroes the countdowns and hides both panels, so a flash or
// marker started before it is lost.
bool PlayerHitFeedback::isLowArmour(float health, float full, float fraction) {
    return health > 0 && full > 0 && health < full * fraction;
}

void PlayerHitFeedback::onActivate() {
    instance = Ref<PlayerHitFeedback>(this);
}

void PlayerHitFeedback::onDeactivate() {
    // Cleared only while it still points here: if another instance has activated since, its
    // registration survives this one's deactivation.
    if (instance.get() == this) instance = nullptr;
}

void PlayerHitFeedback::onFirstFrame() {
    thisSource = object().get<AudioSource>();
    flashLeft_ = markerLeft_ = 0;
    low_ = false;
    setAlpha(EdgeFlash, flashImages_, 0);
    if (SceneObject* marker = HitMarker.get()) {
        imagesUnder(*marker, markerImages_);  // found now, so the first hit allocates nothing
        marker->setActive(false);
    }
}

void PlayerHitFeedback::playerHit(Vec3 from) {
    flashLeft_ = FlashSeconds;
    markerLeft_ = MarkerSeconds;
    shotFrom_ = from;
    // The warning answers the hit that takes the armour low, not the next frame.
    updateLowArmour();
}

void PlayerHitFeedback::updateLowArmour() {
    const bool low = isLowArmour(battle_link::playerHealth(), battle_link::playerStartHealth(),
                                 LowArmourFraction);
    // True only on the change from not low to low, so the first warning plays at once, whatever
    // the clock still holds from an earlier low spell.
    const bool dropped = low && !low_;
    low_ = low;
    if (!low) return;
    warningClock_ += dropped ? 0 : frameTime().frameStep();
    // Summed-up float steps fall a hair short of whole seconds.
    if (!dropped && warningClock_ + 1e-3f < WarningRepeatSeconds) return;
    // Restarts even when no sound can play, so switching the sound on midway waits for the next
    // repeat instead of playing at once.
    warningClock_ = 0;
    if (AudioSource* source = thisSource.get(); source && WarningClip && progress::soundOn()) {
        source->playOneShot(WarningClip);
        ++warnings_;
    }
}

void PlayerHitFeedback::onLateFrame() {
    const float real = frameTime().realFrameStep();
    flashLeft_ = std::max(0.0f, flashLeft_ - real);
    markerLeft_ = std::max(0.0f, markerLeft_ - real);
    updateLowArmour();

    // Falls in a straight line with the time left: with 0.35 s and alpha 0.6, 0.175 s left gives
    // 0.3. A duration of 0 gives no flash and avoids the division.
    float alpha = FlashSeconds > 0 ? FlashAlpha * flashLeft_ / FlashSeconds : 0;
    if (low_) {
        pulseClock_ += real;
        // A raised cosine between 0 and 1 that starts dark: at 1.5 pulses a second it peaks after
        // 1/3 s and is dark again after 2/3 s.
        const float wave = 0.5f - 0.5f * std::cos(pulseClock_ * PulsesPerSecond * 2 * math::kPi);
        // The stronger of the two wins rather than their sum, so a hit still shows over the pulse
        // and the pulse takes over as the flash fades.
        alpha = std::max(alpha, PulseAlpha * wave);
    }
    setAlpha(EdgeFlash, flashImages_, alpha);
    placeMarker();
}

void PlayerHitFeedback::placeMarker() {
    SceneObject* marker = HitMarker.get();
    if (!marker) return;
    const Camera* camera = scene() ? Camera::main(*scene()) : nullptr;
    if (markerLeft_ <= 0 || !camera) {
        marker->setActive(false);
        return;
    }
    // The shooter's bearing from the camera on the ground plane: straight ahead is the top
    // of the ring, to the right its right-hand side.
    const SceneObject& eye = camera->object();
    // Worked out afresh each frame from the stored world position, so the marker swings round the
    // ring as the camera turns while it fades.
    const Vec3 toward = shotFrom_ - eye.position();
    const Vec3 fwd = eye.forward();
    const Vec3 right = eye.right();
    const float ahead = toward.x * fwd.x + toward.z * fwd.z;
    const float side = toward.x * right.x + toward.z * right.z;
    const float length = std::sqrt(ahead * ahead + side * side);
    // A shooter straight above or below the camera has no bearing, and dividing by the length
    // would fail. The negated test also turns away NaN.
    if (!(length > 1e-4f)) {
        marker->setActive(false);
        return;
    }
    marker->setActive(true);
    // Dividing by the length drops the distance and keeps the bearing: side 3 and ahead 4 give
    // (0.6, 0.8), placed at (114, 152) on a ring of radius 190.
    marker->setLocalPosition(Vec3(side / length, ahead / length, 0) * MarkerRadius);
    // Full strength for the first half of the time, then a straight fade: of 1.2 s, 0.6 s left
    // still gives 1 and 0.3 s left gives 0.5.
    setAlpha(HitMarker, markerImages_,
             MarkerSeconds > 0 ? std::min(1.0f, 2 * markerLeft_ / MarkerSeconds) : 0);
}

const std::vector<Image*>& PlayerHitFeedback::imagesUnder(SceneObject& target, Images& images) {
    // The watch follows the scene, not the field, so a field pointed at another object must drop
    // it to force a new lookup.
    if (images.target != &target) images.watch.forget();
    if (images.watch.stale(scene())) {
        images.target = &target;
        images.list.clear();  // keeps its storage, so a frame allocates nothing
        target.getAllInChildren(images.list, true);
    }
    return images.list;
}

void PlayerHitFeedback::setAlpha(const ObjectRef& target, Images& images, float alpha) {
    SceneObject* o = target.get();
    if (!o) return;
    for (Image* image : imagesUnder(*o, images)) {
        image->color.a = alpha;
        image->setEnabled(alpha > 0.001f);
    }
}

void PlayerHitFeedback::describe(TypeBuilder<PlayerHitFeedback>& t) {
    t.field("EdgeFlash", &PlayerHitFeedback::EdgeFlash);
    t.field("HitMarker", &PlayerHitFeedback::HitMarker);
    t.field("WarningClip", &PlayerHitFeedback::WarningClip);
    t.field("thisSource", &PlayerHitFeedback::thisSource);
    t.field("FlashSeconds", &PlayerHitFeedback::FlashSeconds);
    t.field("FlashAlpha", &PlayerHitFeedback::FlashAlpha);
    t.field("MarkerSeconds", &PlayerHitFeedback::MarkerSeconds);
    t.field("MarkerRadius", &PlayerHitFeedback::MarkerRadius);
    t.field("LowArmourFraction", &PlayerHitFeedback::LowArmourFraction);
    t.field("PulseAlpha", &PlayerHitFeedback::PulseAlpha);
    t.field("PulsesPerSecond", &PlayerHitFeedback::PulsesPerSecond);
    t.field("WarningRepeatSeconds", &PlayerHitFeedback::WarningRepeatSeconds);
}

}  // namespace iron
