// ComponentRoster: the components of one type a scene has created, kept in scene order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/block_pool.h"
#include "platform/core/small_sort.h"
#include "platform/engine/handle.h"
#include "platform/engine/scene.h"

namespace iron {

/// The sibling indices from the root down to `component`'s object, then the component's place
/// on it: sorting these paths puts components in scene order.
void scenePlaceOf(const Component& component, PooledVector<int>& path);

/// For types the game asks for by type every frame (the main camera, the canvases, the
/// joystick), so that no one walks thousands of objects to find a handful. A component joins
/// from its onCreate (`ComponentRoster<T>::join`), which every component of a live scene has
/// had once its object was active; removed ones drop out on their own. A scene that is not
/// live yet has created nothing, so there the roster looks through the objects instead.
template <class T>
class ComponentRoster : public SceneService {
  public:
    explicit ComponentRoster(Scene& scene) : scene_(scene) {}

    /// Call from T::onCreate.
    static void join(T& component) {
        if (Scene* s = component.scene(); s && s->isLive()) {
            auto& roster = s->service<ComponentRoster<T>>();
            roster.members_.push_back({Ref<T>(component), {}});
            roster.sorted_ = false;
        }
    }

    /// Every created, not removed T of `scene` in scene order (active or not). Valid until
    /// the next call on this scene.
    static const PooledVector<T*>& inSceneOrder(Scene& scene) {
        return scene.service<ComponentRoster<T>>().ordered();
    }

  private:
    // Members, their places and the list handed out live in the block pool: components join
    // as objects are first switched on, in the middle of a battle too.
    struct Member {
        Ref<T> component;
        PooledVector<int> place;
    };

    const PooledVector<T*>& ordered() {
        list_.clear();
        if (!scene_.isLive()) {
            scene_.forEachObject([this](SceneObject& o) {
                for (const auto& c : o.components())
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !t->isRemoved())
                        list_.push_back(t);
            });
            return list_;
        }
        const size_t before = members_.size();
        std::erase_if(members_, [](const Member& m) { return !m.component; });
        if (members_.size() != before || version_ != scene_.structureVersion()) sorted_ = false;
        if (!sorted_) {
            for (Member& m : members_) scenePlaceOf(*m.component.get(), m.place);
            smallStableSort(members_.begin(), members_.end(),
                            [](const Member& a, const Member& b) { return a.place < b.place; });
            version_ = scene_.structureVersion();
            sorted_ = true;
        }
        for (const Member& m : members_) list_.push_back(m.component.get());
        return list_;
    }

    Scene& scene_;
    PooledVector<Member> members_;
    PooledVector<T*> list_;
    uint64_t version_ = ~uint64_t(0);
    bool sorted_ = false;
};

}  // namespace iron
