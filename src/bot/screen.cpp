// Reading the interface as a player sees it.
#include "bot/screen.h"

#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace iron::screen {

bool shown(const SceneObject* object) {
    return object && object->isActive();
}

Button* button(const Scene& scene, std::string_view name) {
    Button* found = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (found || o.name() != name || !o.isActive()) return;
        if (auto* b = o.get<Button>(); b && b->interactable && UiSystem::isShown(*b)) found = b;
    });
    return found;
}

std::optional<Vec2> tapPoint(Scene& scene, Button& button) {
    const UiRect* rect = button.object().get<UiRect>();
    if (!rect) return std::nullopt;
    std::optional<ScreenRect> r = rect->screenRect();
    if (!r) return std::nullopt;
    const Vec2 centre = r->center();
    if (scene.service<UiSystem>().widgetAt(centre) != &button) return std::nullopt;
    return centre;
}

}  // namespace iron::screen
