// The battle's set-up: level count, the vehicle placed, the environment, the coins.
#include "battle/battle_setup.h"

#include <algorithm>
#include <string>

#include "battle/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"
#include "platform/minimap/minimap.h"
#include "platform/tracks/tracks.h"
#include "platform/visual/sky.h"

namespace iron::battle_setup {

namespace {

/// The entry at `index`, or null when the array is too short (only empty arrays get here:
/// the level index was checked against the arrays of the environment).
template <class T>
auto* entry(const std::vector<T>& array, int index) {
    return index >= 0 && size_t(index) < array.size() ? array[size_t(index)].get() : nullptr;
}

/// The scene's component of type T: the controller's own pick when it has one, otherwise the
/// first in the scene (during a scene's activation the managers come before the camera and
/// the dashboard have had theirs).
template <class T>
T* sceneComponent(Scene* scene, T* own) {
    if (own || !scene) return own;
    for (const auto& root : scene->roots())
        if (T* t = root->getInChildren<T>()) return t;
    return nullptr;
}

}  // namespace

size_t levelCount(const GameManager& gm, int mode) {
    size_t n = std::min(gm.GameTime.size(), gm.TotalKillrsArray.size());
    auto cover = [&n](size_t size) { n = std::min(n, size); };
    switch (mode) {
        case 1:
        case 3:
            cover(gm.PlayerPositions.size());
            cover(gm.DesertLevels.size());
            cover(gm.EndPoint.size());
            break;
        case 2:
            cover(gm.PlayerPositonsIndustrial.size());
            cover(gm.IndustrialLevels.size());
            cover(gm.EndPointIndustrial.size());
            break;
        default:
            break;
    }
    return n;
}

void placeVehicle(GameManager& gm, int vehicle, int mode) {
    SceneObject* truck = entry(gm.Trucks, vehicle);
    if (!truck) throw MissingReference(gm, "Trucks[" + std::to_string(vehicle) + "]");
    SceneObject* pose = nullptr;
    if (mode == 1 || mode == 3)
        pose = entry(gm.PlayerPositions, gm.levelNo);
    else if (mode == 2)
        pose = entry(gm.PlayerPositonsIndustrial, gm.levelNo);
    if (pose) truck->setPose(pose->position(), pose->rotation());
    truck->setActive(true);
    if (ChaseCamera* camera = sceneComponent(gm.scene(), ChaseCamera::instance()))
        camera->setTarget(truck);
    if (MobileDashboard* dashboard = sceneComponent(gm.scene(), MobileDashboard::instance()))
        dashboard->attach(gm.Trucks, vehicle);
    minimap().setPlayer(truck);
}

void showEnvironment(GameManager& gm, int mode) {
    if (mode != 1 && mode != 2 && mode != 3) return;
    setActiveIfSet(ObjectRef(entry(mode == 2 ? gm.IndustrialLevels : gm.DesertLevels, gm.levelNo)),
                   true);
    for (size_t i = 0; i < gm.Environments.size(); ++i)
        setActiveIfSet(gm.Environments[i], int(i) == mode - 1);
    for (const auto& o : gm.SnowModeObject) setActiveIfSet(o, mode == 3);
    const size_t sky = mode == 1 ? 0 : 1;
    if (sky < gm.Skyboxes.size() && gm.scene())
        gm.scene()->service<Sky>().setMaterial(gm.Skyboxes[sky]);
}

void scatterCoins(GameManager& gm) {
    // Draw 30 to 43, but never more than there are spawn points.
    SceneObject& points = gm.required(gm.CoinsPositions, "CoinsPositions");
    const SceneObject* coin = gm.Coin.get();
    int n = Random::shared().range(GameManager::kFewestCoins, GameManager::kMostCoins);
    if (size_t(n) > points.childCount()) {
        log::warning("GameManager: CoinsPositions has " + std::to_string(points.childCount()) +
                     " spawn points, fewer than the " + std::to_string(n) +
                     " coins drawn; placing " + std::to_string(points.childCount()));
        n = int(points.childCount());
    }
    if (!coin) throw MissingReference(gm, "Coin");
    for (int i = 0; i < n; ++i) {
        const SceneObject* point = points.child(size_t(i));
        gm.scene()->copy(*coin, point->position(), point->rotation());
    }
}

}  // namespace iron::battle_setup
