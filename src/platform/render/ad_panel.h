// AdPanel: a simulated ad on the desktop: a full-screen panel with a close control, and a
// banner strip along the bottom while the banner is shown.
#pragma once

#include <functional>
#include <optional>

#include "platform/adnet/ad_presenter.h"
#include "platform/ui/layout.h"

namespace iron {

namespace render {
class UiPass;
}

class AdPanel : public AdPresenter {
  public:
    void showFullScreen(AdFormat format, std::function<void(AdEnding)> ended) override;
    void setBannerVisible(bool visible) override { banner_ = visible; }

    bool isShowing() const { return showing_.has_value(); }
    bool bannerVisible() const { return banner_; }
    /// The close control's rectangle on a screen of `screen` pixels.
    static ScreenRect closeBox(Vec2 screen);
    /// A tap while the panel is up: the close control closes it; anywhere else on the panel
    /// counts as a click on the ad. Returns whether the panel took the tap (it takes every
    /// tap while it is up, so the game under it never sees them).
    bool tap(Vec2 point, Vec2 screen);
    /// Esc or the back button: closes it. False when nothing was showing.
    bool back();
    void draw(render::UiPass& ui, Vec2 screen) const;

  private:
    void end(AdEnding how);
    void drawContents(render::UiPass& ui, Vec2 screen) const;
    std::optional<AdFormat> showing_;
    std::function<void(AdEnding)> ended_;
    bool banner_ = false;
};

}  // namespace iron
