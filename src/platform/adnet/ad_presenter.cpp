// The headless ad presenter and the process-wide presenter setting.
#include "platform/adnet/ad_presenter.h"

#include <string>

#include "platform/core/log.h"

namespace iron {

// Writes ads to the log in place of showing them, and keeps the one presenter the process shares.
// That presenter is a LoggingAdPresenter built on first use, until setAdPresenter swaps in
// another. A full-screen ad here has no lasting state: its end is reported before showFullScreen
// returns.
const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Video:
            return "video";
        case AdFormat::RewardedVideo:
            return "rewarded video";
    }
    return "?";
}

void LoggingAdPresenter::showFullScreen(AdFormat format, std::function<void(AdEnding)> ended) {
    log::plain(std::string("ad shown: ") + adFormatName(format));
    if (ended) ended(AdEnding::Closed);
}

void LoggingAdPresenter::setBannerVisible(bool visible) {
    // Repeats are dropped, so hiding a banner that was not up logs nothing.
    if (visible == bannerVisible_) return;
    bannerVisible_ = visible;
    log::plain(visible ? "ad shown: banner" : "ad hidden: banner");
}

namespace {
std::shared_ptr<AdPresenter>& current() {
    static std::shared_ptr<AdPresenter> presenter = std::make_shared<LoggingAdPresenter>();
    return presenter;
}
}  // namespace

std::shared_ptr<AdPresenter> adPresenter() {
    return current();
}

// Whoever already holds the old presenter keeps it alive and in use; only later adPresenter calls
// return the new one.
void setAdPresenter(std::shared_ptr<AdPresenter> presenter) {
    current() = presenter ? std::move(presenter) : std::make_shared<LoggingAdPresenter>();
}

}  // namespace iron
