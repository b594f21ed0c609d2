// The window's display mode hook.
#include "platform/ui/display_mode.h"

namespace iron {

namespace {
// Keeps one process-wide callback in a function-local static, built on first use; changing the
// mode does nothing while that callback is empty.
std::function<void(const DisplayMode&)>& hook() {
    static std::function<void(const DisplayMode&)> h;
    return h;
}
}  // namespace

void setDisplayModeHook(std::function<void(const DisplayMode&)> apply) {
    hook() = std::move(apply);
}

bool canChangeDisplayMode() {
    return bool(hook());
}

void changeDisplayMode(const DisplayMode& mode) {
    if (hook()) hook()(mode);
}

}  // namespace iron
