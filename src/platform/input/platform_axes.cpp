// PlatformAxes: plain named values.
#include "platform/input/platform_axes.h"

#include <cmath>

#include "platform/core/log.h"

namespace iron {

PlatformAxes::PlatformAxes() {
    reset();
}

void PlatformAxes::reset() {
    // Axes added with `defineAxis` are dropped too.
    axes_.clear();
    // With the record cleared, an unknown name is logged once more after a reset.
    reported_.clear();
    axes_["Horizontal"] = 0;
    axes_["Vertical"] = 0;
}

float PlatformAxes::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return it->second;
    // `insert` reports true only for a name not yet in the set, which keeps a read repeated every
    // frame from flooding the log. The set is mutable because this method is const.
    if (reported_.insert(std::string(name)).second)
        log::error("cross-platform axes: there is no axis called \"" + std::string(name) + "\"");
    return 0;
}

void PlatformAxes::setAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        log::error("cross-platform axes: there is no axis called \"" + std::string(name) +
                   "\" to set");
        return;
    }
    // Infinities are refused as well as NaN, and the axis keeps its former value.
    if (!std::isfinite(value)) {
        log::error("cross-platform axes: \"" + std::string(name) +
                   "\" cannot take a value that is not a number");
        return;
    }
    it->second = value;
}

bool PlatformAxes::hasAxis(std::string_view name) const {
    return axes_.find(name) != axes_.end();
}

void PlatformAxes::defineAxis(const std::string& name) {
    // An axis that exists already keeps its value.
    axes_.try_emplace(name, 0.0f);
}

PlatformAxes& platformAxes() {
    static PlatformAxes axes;
    return axes;
}

}  // namespace iron
