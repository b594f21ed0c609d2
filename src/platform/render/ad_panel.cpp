// The desktop's simulated ad panel: shown over everything, closed by its close control.
#include "platform/render/ad_panel.h"

#include <algorithm>
#include <string>

#include "platform/render/ui_pass.h"

namespace iron {

void AdPanel::showFullScreen(AdFormat format, std::function<void(AdEnding)> ended) {
    // A new ad over one still up ends the old one first, so every caller hears back once.
    if (showing_) end(AdEnding::Closed);
    showing_ = format;
    ended_ = std::move(ended);
}

ScreenRect AdPanel::closeBox(Vec2 screen) {
    float side = std::max(32.0f, screen.y * 0.08f);
    return {screen.x - side * 1.4f, screen.y - side * 1.4f, side, side};
}

void AdPanel::end(AdEnding how) {
    showing_.reset();
    auto ended = std::move(ended_);
    ended_ = nullptr;
    if (ended) ended(how);
}

bool AdPanel::tap(Vec2 point, Vec2 screen) {
    if (!showing_) return false;
    end(closeBox(screen).contains(point) ? AdEnding::Closed : AdEnding::Clicked);
    return true;
}

bool AdPanel::back() {
    if (!showing_) return false;
    end(AdEnding::Closed);
    return true;
}

void AdPanel::draw(render::UiPass& ui, Vec2 screen) const {
    if (!banner_ && !showing_) return;
    ui.begin(screen);
    drawContents(ui, screen);
    ui.end();
}

void AdPanel::drawContents(render::UiPass& ui, Vec2 screen) const {
    if (banner_) {
        float h = std::max(24.0f, screen.y * 0.07f);
        ui.rect(0, 0, screen.x, h, Color(0.1f, 0.1f, 0.12f, 0.92f));
        int px = int(h * 0.45f);
        std::string label = "advertisement (simulated banner)";
        ui.text(label, (screen.x - ui.textWidth(label, px)) / 2, h * 0.32f, px, Color(0.8f, 0.8f, 0.8f, 1));
    }
    if (!showing_) return;
    ui.rect(0, 0, screen.x, screen.y, Color(0.05f, 0.05f, 0.08f, 0.96f));
    int px = std::max(14, int(screen.y / 14));
    std::string title = std::string("simulated ") + adFormatName(*showing_);
    ui.text(title, (screen.x - ui.textWidth(title, px)) / 2, screen.y * 0.55f, px, Color::white());
    int small = std::max(10, px / 2);
    std::string hint = "no ad network is contacted - close it at the top right";
    ui.text(hint, (screen.x - ui.textWidth(hint, small)) / 2, screen.y * 0.45f, small, Color(0.7f, 0.7f, 0.7f, 1));
    ScreenRect box = closeBox(screen);
    ui.rect(box.x, box.y, box.width, box.height, Color(0.85f, 0.2f, 0.2f, 1));
    int xs = int(box.height * 0.7f);
    ui.text("X", box.x + (box.width - ui.textWidth("X", xs)) / 2, box.y + box.height * 0.25f, xs, Color::white());
}

}  // namespace iron
