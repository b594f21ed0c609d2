// Reading the interface as a player sees it.
#include "bot/screen.h"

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

namespace {

/// The first shown, interactable button called `name` in `list` and below, in scene order;
/// `byHandler` gets the first one met that passes `name` to its handler. An object that is not
/// active has no active descendant either, so the walk leaves such subtrees out.
Button* findButton(const ObjectList& list, std::string_view name, Button*& byHandler) {
    for (const auto& o : list) {
        if (o->isRemoved() || !o->isActive()) continue;
        if (auto* b = o->get<Button>(); b && b->interactable && UiSystem::isShown(*b)) {
            if (o->name() == name) return b;
            // A button that passes the word to its handler says it too ("next" on a NextBtn).
            if (!byHandler)
                for (const Binding& binding : b->onPress)
                    if (const auto* word = std::get_if<std::string>(&binding.arg);
                        word && *word == name)
                        byHandler = b;
        }
        if (Button* found = findButton(o->children(), name, byHandler)) return found;
    }
    return nullptr;
}

}  // namespace

Button* button(const Scene& scene, std::string_view name) {
    Button* byHandler = nullptr;
    Button* byName = findButton(scene.roots(), name, byHandler);
    return byName ? byName : byHandler;
}

std::optional<Vec2> tapPoint(Scene& scene, Button& button) {
    return scene.service<UiSystem>().tapPoint(button);
}

}  // namespace iron::screen
