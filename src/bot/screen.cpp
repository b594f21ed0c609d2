// Reading the interface as a player sees it.
#include "bot/screen.h"

#include <functional>
#include <string>
#include <variant>

#include "platform/engine/scene.h"
#include "platform/engine/values.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace iron::screen {

bool shown(const SceneObject* object) {
    return object && object->isActive();
}

Button* button(const Scene& scene, std::string_view name) {
    Button* byName = nullptr;
    Button* byHandler = nullptr;
    // Handed over by reference, the look at each object fits in the function's own storage:
    // a tap allocates nothing.
    auto look = [&](SceneObject& o) {
        if (byName || !o.isActive()) return;
        auto* b = o.get<Button>();
        if (!b || !b->interactable || !UiSystem::isShown(*b)) return;
        if (o.name() == name) {
            byName = b;
            return;
        }
        // A button that passes the word to its handler says it too ("next" on a NextBtn).
        if (!byHandler)
            for (const Binding& binding : b->onPress)
                if (const auto* word = std::get_if<std::string>(&binding.arg);
                    word && *word == name)
                    byHandler = b;
    };
    scene.forEachObject(std::ref(look));
    return byName ? byName : byHandler;
}

std::optional<Vec2> tapPoint(Scene& scene, Button& button) {
    return scene.service<UiSystem>().tapPoint(button);
}

}  // namespace iron::screen
