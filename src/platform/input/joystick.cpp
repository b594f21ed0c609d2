// Joystick: touches to deflection, and deflection through the dead zone.
#include "platform/input/joystick.h"

#include <cmath>

#include "platform/engine/component_roster.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

namespace iron {

void Joystick::onCreate() {
    // `InputContext::joystick` finds sticks through this roster, while touches find them by
    // walking the scene's objects.
    ComponentRoster<Joystick>::join(*this);
}

Vec2 Joystick::inputVector() const {
    float len = knob_.length();
    float dz = math::clamp(deadZone, 0.0f, 1.0f);
    // Past this line `len` is above zero and `dz` below 1, so neither division below can be by
    // zero.
    if (!held_ || len <= dz || dz >= 1) return {};
    // With a dead zone of 0.1, a length of 0.55 gives 0.45 / 0.9 = 0.5.
    float shaped = (len - dz) / (1 - dz);
    return knob_ * (shaped / len);
}

void Joystick::setDeflection(Vec2 deflection) {
    float len = deflection.length();
    knob_ = len > 1 ? deflection * (1 / len) : deflection;
    // Checked after the scaling, because an infinite deflection turns into NaN there.
    if (!std::isfinite(knob_.x) || !std::isfinite(knob_.y)) knob_ = {};
    held_ = true;
}

void Joystick::release() {
    knob_ = {};
    held_ = false;
}

bool Joystick::touchDown(Vec2 screenPoint) {
    if (!isActive() || !UiSystem::isShown(*this)) return false;
    auto rect = screenRectOf(object());
    if (!rect || !rect->contains(screenPoint)) return false;
    // Must come before `touchMove`, which ignores a stick that is not held.
    held_ = true;
    touchMove(screenPoint);
    return true;
}

void Joystick::touchMove(Vec2 screenPoint) {
    if (!held_) return;
    auto rect = screenRectOf(object());
    auto k = pixelsPerUnitAt(object());
    if (!rect || !k) return;
    Vec2 offset = screenPoint - rect->center();
    float rx = radius * k->x, ry = radius * k->y;
    // Written as a negated test so that NaN is caught as well as zero and negative sizes.
    if (!(rx > 0) || !(ry > 0)) {
        knob_ = {};
        return;
    }
    setDeflection({offset.x / rx, offset.y / ry});
}

}  // namespace iron
