// TouchAxes: the smoothed virtual axes "Horizontal" and "Vertical" that screen drags feed.
//
// Each axis has a raw value, set by input sources (a drag across the screen, a bot), and the
// value game code reads, which follows the raw one: toward it at `sensitivity` units per
// second, back to 0 at `gravity` units per second once the raw value is 0, and straight
// through 0 when the raw value changes sign (`snap`). Smoothing runs in real time, so the
// camera eases the same whether or not the game is frozen.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace iron {

struct AxisSettings {
    float sensitivity = 3;
    float gravity = 3;
    bool snap = true;
};

class TouchAxes {
  public:
    TouchAxes();

    /// The smoothed value; 0 and an error line (once per name) for an unknown axis.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    /// Sets the raw value the axis moves toward; it stays until set again.
    void setAxisValue(std::string_view name, float raw);
    bool hasAxis(std::string_view name) const;
    /// Adds an axis, or changes the settings of one.
    void defineAxis(const std::string& name, AxisSettings settings);
    /// Moves every axis by `realStep` seconds; the input step calls it once a frame.
    void update(float realStep);
    /// Only the axes "Horizontal" and "Vertical", at rest.
    void reset();

  private:
    struct Axis {
        AxisSettings settings;
        float raw = 0;
        float value = 0;
    };
    const Axis* find(std::string_view name) const;
    std::map<std::string, Axis, std::less<>> axes_;
    mutable std::set<std::string, std::less<>> reported_;
};

/// The process-wide touch axes.
TouchAxes& touchAxes();

}  // namespace iron
