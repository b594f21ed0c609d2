// The player's forms for the enemies, from the transformer of the running battle.
#include "combat/player_target.h"

#include <string>

#include "combat/vehicle_link.h"
#include "platform/core/log.h"

namespace iron::player_target {

// Gives an enemy its list of the player's two forms and picks from it the one that is out. Both
// entries are written even when the lookup fails, so handles from before don't linger.
void fill(std::vector<ObjectRef>& forms, std::string_view owner) {
    if (forms.size() < 2) forms.resize(2);
    vehicle_link::PlayerForms found;
    if (!vehicle_link::playerForms(found))
        log::error(std::string(owner) +
                   ": no Transformer in the scene, so there is no player to chase");
    forms[0] = found.tank;
    forms[1] = found.robot;
}

SceneObject* current(const std::vector<ObjectRef>& forms) {
    int index = vehicle_link::playerIndex();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= forms.size()) return nullptr;
    return forms[size_t(index)].get();
}

}  // namespace iron::player_target
