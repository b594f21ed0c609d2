// TouchAxes: raw values and the smoothing that follows them.
#include "platform/input/touch_axes.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/math.h"

namespace iron {

// Keeps named axes whose smoothed value chases a raw target. setAxisValue only stores the target
// and update moves the value, so a read between the two still gives the old one. Lookups that may
// report go through find, which logs an unknown name once and remembers it in reported_ until
// reset.
TouchAxes::TouchAxes() {
    reset();
}

void TouchAxes::reset() {
    axes_.clear();
    reported_.clear();
    axes_["Horizontal"] = {};
    axes_["Vertical"] = {};
}

const TouchAxes::Axis* TouchAxes::find(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    if (reported_.insert(std::string(name)).second)
        log::error("touch axes: there is no axis called \"" + std::string(name) +
                   "\" (there are \"Horizontal\" and \"Vertical\" unless more were defined)");
    return nullptr;
}

float TouchAxes::axis(std::string_view name) const {
    const Axis* a = find(name);
    return a ? a->value : 0;
}

float TouchAxes::axisRaw(std::string_view name) const {
    const Axis* a = find(name);
    return a ? a->raw : 0;
}

bool TouchAxes::hasAxis(std::string_view name) const {
    return axes_.find(name) != axes_.end();
}

void TouchAxes::setAxisValue(std::string_view name, float raw) {
    if (!find(name)) return;
    if (!std::isfinite(raw)) {
        log::error("touch axes: \"" + std::string(name) +
                   "\" cannot take a value that is not a number");
        return;
    }
    axes_.find(name)->second.raw = raw;
}

void TouchAxes::defineAxis(const std::string& name, AxisSettings settings) {
    // A new name starts at rest; an existing axis keeps its raw and smoothed values.
    axes_[name].settings = settings;
}

void TouchAxes::update(float realStep) {
    // Written as a negation so that a NaN step is turned away too.
    if (!(realStep > 0)) return;
    for (auto& [name, a] : axes_) {
        if (a.raw != 0) {
            // With value 0.6 and raw -1 the product is negative, so the value restarts at 0; at
            // sensitivity 3, a 0.1 s step then gives -0.3, not 0.3.
            if (a.settings.snap && a.value * a.raw < 0) a.value = 0;
            a.value = math::moveTowards(a.value, a.raw, a.settings.sensitivity * realStep);
        } else {
            a.value = math::moveTowards(a.value, 0, a.settings.gravity * realStep);
        }
    }
}

TouchAxes& touchAxes() {
    static TouchAxes axes;
    return axes;
}

}  // namespace iron
