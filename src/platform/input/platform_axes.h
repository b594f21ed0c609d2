// PlatformAxes: the cross-platform virtual axes, read as they were last set, with no smoothing.
//
// A layer of its own beside TouchAxes: the same names ("Horizontal", "Vertical") hold
// separate values, so a controller reading this layer is never moved by a screen drag meant
// for the camera.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace iron {

class PlatformAxes {
  public:
    PlatformAxes();

    /// The value last set; 0 and an error line (once per name) for an unknown axis.
    float axis(std::string_view name) const;
    void setAxis(std::string_view name, float value);
    bool hasAxis(std::string_view name) const;
    void defineAxis(const std::string& name);
    /// Only "Horizontal" and "Vertical", at 0.
    void reset();

  private:
    std::map<std::string, float, std::less<>> axes_;
    mutable std::set<std::string, std::less<>> reported_;
};

/// The process-wide cross-platform axes.
PlatformAxes& platformAxes();

}  // namespace iron
