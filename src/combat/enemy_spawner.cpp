// EnemySpawner: the points are collected depth first, so the spawn order follows the hierarchy.
#include "combat/enemy_spawner.h"

#include "combat/enemy_tank_ai.h"
#include "platform/core/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {

void collectActive(SceneObject& node, std::vector<ObjectRef>& out) {
    if (!node.isActive()) return;  // a switched-off point and everything under it is skipped
    out.emplace_back(node);
    for (auto& child : node.children()) collectActive(*child, out);
}

}  // namespace

void EnemySpawner::onFirstFrame() {
    SpawnPoints.clear();
    collectActive(object(), SpawnPoints);
    const SceneObject& enemy = IRON_REQUIRED(Enemy);
    bool randomDelay = enemy.name() == kRandomDelayTemplate;
    for (size_t i = 1; i < SpawnPoints.size(); ++i) {
        SceneObject* point = SpawnPoints[i].get();
        if (!point) continue;  // removed by a first frame that ran before ours
        SceneObject& copy = scene()->copy(enemy, point->position(), point->rotation());
        temp = ObjectRef(copy);
        if (!randomDelay) continue;
        if (auto* ai = copy.get<EnemyTankAI>())
            ai->FireDelay = Random::shared().range(kMinFireDelay, kMaxFireDelay);
    }
}

void EnemySpawner::describe(TypeBuilder<EnemySpawner>& t) {
    t.field("SpawnPoints", &EnemySpawner::SpawnPoints);
    t.field("Enemy", &EnemySpawner::Enemy, FieldFlag::Required);
    t.field("temp", &EnemySpawner::temp);
}

}  // namespace iron
