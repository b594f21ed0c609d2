// ComponentRoster: where a component stands in scene order.
#include "platform/engine/component_roster.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/scene_object.h"

namespace iron {

void scenePlaceOf(const Component& component, PooledVector<int>& path) {
    path.clear();
    const SceneObject& object = component.object();
    const auto& own = object.components();
    int index = 0;
    while (size_t(index) < own.size() && own[size_t(index)].get() != &component) ++index;
    // Below every child index: an object's components come before its children's.
    path.push_back(index - (1 << 30));
    for (const SceneObject* at = &object; at; at = at->parent()) path.push_back(at->siblingIndex());
    std::reverse(path.begin(), path.end());
}

}  // namespace iron
