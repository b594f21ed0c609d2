// AdPresenter: how a simulated ad reaches the player: logged when headless, a panel on the desktop.
#pragma once

#include <functional>
#include <memory>

namespace iron {

enum class AdFormat { Banner, Interstitial, Video, RewardedVideo };
/// "banner", "interstitial", "video", "rewarded video".
const char* adFormatName(AdFormat format);

/// How the player left a full-screen ad.
enum class AdEnding { Closed, Clicked };

/// Main thread only. The desktop puts a full-screen panel with a close control up; the
/// headless presenter writes a log line. Nothing here ever sees an id or a key.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    /// Puts a full-screen ad up; calls `ended` once, on the main thread, when the player has
    /// left it (at once, or from a later frame).
    virtual void showFullScreen(AdFormat format, std::function<void(AdEnding)> ended) = 0;
    virtual void setBannerVisible(bool visible) = 0;
};

/// Headless: "ad shown: interstitial", and the ad is closed at once; "ad shown: banner" and
/// "ad hidden: banner" when the banner changes.
class LoggingAdPresenter : public AdPresenter {
  public:
    void showFullScreen(AdFormat format, std::function<void(AdEnding)> ended) override;
    void setBannerVisible(bool visible) override;

  private:
    bool bannerVisible_ = false;
};

/// The presenter that simulated networks made from now on use (a LoggingAdPresenter until set).
std::shared_ptr<AdPresenter> adPresenter();
/// Null puts the logging one back. The desktop sets its panel presenter at start-up.
void setAdPresenter(std::shared_ptr<AdPresenter> presenter);

}  // namespace iron
