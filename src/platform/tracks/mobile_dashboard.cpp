// MobileDashboard: attaching to a vehicle of a list and passing the controls on.
#include "platform/tracks/mobile_dashboard.h"

#include "platform/core/log.h"
#include "platform/engine/scene_object.h"
#include "platform/tracks/tank_gun.h"
#include "platform/tracks/track_drive.h"

namespace iron {

namespace {
// Holds throttle, brake and steering and copies them to the drive of the attached vehicle, while
// firing and ammunition changes go straight to its gun. attach picks the vehicle and looks up both
// parts, and until then the controls are stored but reach nothing. The dashboard activated last is
// kept here for instance().
Ref<MobileDashboard>& last() {
    static Ref<MobileDashboard> dashboard;
    return dashboard;
}
}  // namespace

// Once the newest dashboard is inactive this gives null; it does not fall back to an earlier one.
MobileDashboard* MobileDashboard::instance() {
    MobileDashboard* d = last().get();
    return d && d->isActive() ? d : nullptr;
}

void MobileDashboard::onActivate() {
    last() = this;
}

// A bad index or an unset entry is logged and leaves the current vehicle attached. On success the
// stored controls reach the new drive at once.
void MobileDashboard::attach(const std::vector<ObjectRef>& vehicles, int index) {
    std::string where = typeName() + " on " + object().path();
    if (index < 0 || size_t(index) >= vehicles.size()) {
        log::error(where + ": vehicle index " + std::to_string(index) + " is outside the list of " +
                   std::to_string(vehicles.size()) + " vehicles");
        return;
    }
    SceneObject* v = vehicles[size_t(index)].get();
    if (!v) {
        log::error(where + ": vehicle " + std::to_string(index) + " of the list is not set");
        return;
    }
    vehicle_ = v;
    drive_ = v->getInChildren<TrackDrive>(true);
    gun_ = v->getInChildren<TankGun>(true);
    if (!drive_) log::warning(where + ": " + v->path() + " has no TrackDrive to drive");
    forward();
}

void MobileDashboard::detach() {
    vehicle_.reset();
    drive_.reset();
    gun_.reset();
}

void MobileDashboard::forward() {
    if (TrackDrive* d = drive_.get()) {
        d->throttle = throttle;
        d->brake = brake;
        d->steering = steering;
    }
}

void MobileDashboard::setThrottle(float value) {
    throttle = value;
    forward();
}

void MobileDashboard::setBrake(float value) {
    brake = value;
    forward();
}

void MobileDashboard::setSteering(float value) {
    steering = value;
    forward();
}

void MobileDashboard::fire() {
    if (TankGun* g = gun_.get()) g->fire();
}

void MobileDashboard::changeAmmunition() {
    if (TankGun* g = gun_.get()) g->changeAmmunition();
}

// Repeats the copy each frame, so control values changed without a setter also arrive.
void MobileDashboard::onFrame() {
    forward();
}

}  // namespace iron
