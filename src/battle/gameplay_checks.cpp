// The battle scene's game-level checks: levels, vehicles, transformer, enemies, lookups.
#include "battle/gameplay_checks.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/game_manager.h"
#include "platform/data/check_helpers.h"
#include "platform/data/data.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "vehicle/cut_scene_robomaterial_set.h"
#include "vehicle/transformer.h"

namespace iron {

namespace {

using check_helpers::carries;
using check_helpers::count;
using check_helpers::countOn;
using check_helpers::str;

/// Calls `fn` for `root` and every descendant that is switched on below it (a level's content
/// is switched off in the scene as a whole; what is switched off inside it never shows).
void forEachLive(const SceneObject& root, const std::function<void(const SceneObject&)>& fn) {
    // The root is visited whatever its own switch says, and only the children are tested. A child
    // that is off hides its whole subtree, even parts inside it that are switched on.
    fn(root);
    for (const auto& child : root.children())
        if (child->activeSelf()) forEachLive(*child, fn);
}

// Fields of the enemies' components are read through the registry, as every tool does: the
// battle does not build on the combat code.
const FieldInfo* fieldOf(const Component& c, std::string_view name, FieldKind kind, bool array) {
    // Name, kind and array-ness must all agree, otherwise the result is null. That is what lets
    // templateField() cast the raw field address without a further test.
    const FieldInfo* f = c.type().field(name);
    return f && f->kind == kind && f->array == array ? f : nullptr;
}

// Null covers three cases alike: no such field, a field of another kind, and a template left
// unset. Callers treat them all as "nothing to spawn".
const SceneObject* templateField(Component& c, std::string_view name) {
    const FieldInfo* f = fieldOf(c, name, FieldKind::Template, false);
    return f ? static_cast<TemplateRef*>(f->address(c))->get() : nullptr;
}

// The tag alone is not enough: the object must also carry one of the two controllers, so a
// decoration tagged "Enemy" doesn't count towards a kill target.
bool isEnemy(const SceneObject& o) {
    return o.hasTag("Enemy") && (carries(o, "DamageController") || carries(o, "MechAIController"));
}

/// Enemies a level puts on the field: the enemies in it, and the copies its spawners make
/// (one on each spawn point below the spawner).
size_t enemiesIn(const SceneObject& level) {
    // Two enemies standing in the level plus a spawner with three live points below it give 2 + (4
    // - 1) = 5.
    size_t n = 0;
    forEachLive(level, [&](const SceneObject& o) {
        if (isEnemy(o)) ++n;
        for (const auto& c : o.components()) {
            if (!c->type().isA("EnemySpawner")) continue;
            const SceneObject* enemy = templateField(*c, "Enemy");
            // A spawner whose template is unset, or is not itself an enemy by the same rule, adds
            // nothing to the count.
            if (!enemy || !isEnemy(*enemy)) continue;
            size_t points = 0;
            // Visits the spawner too, so points is at least 1 and the subtraction below can't wrap
            // around. Descendants at any depth count, so an object nested under a spawn point is
            // one more point.
            forEachLive(o, [&](const SceneObject&) { ++points; });
            n += points - 1;  // the spawner's own place is not a spawn point
        }
    });
    return n;
}

// Returns the first manager found or null. Duplicates are not its concern; checkManagers() reports
// those in a scene.
GameManager* managerOf(GameCheckContext& c) {
    auto all = c.componentsOf("GameManager");
    return all.empty() ? nullptr : static_cast<GameManager*>(all.front());
}

// ---- levels

void checkLevels(GameCheckContext& c) {
    // Goes through every manager, not just the first, so each one's arrays are checked even when a
    // scene holds several by mistake.
    for (Component* comp : c.componentsOf("GameManager")) {
        auto& gm = static_cast<GameManager&>(*comp);
        struct PerLevel {
            const char* field;
            size_t size;
        };
        // The strings are used as the field names in the reports, so they must stay equal to the
        // names GameManager::describe() registers.
        const PerLevel arrays[] = {
            {"DesertLevels", gm.DesertLevels.size()},
            {"PlayerPositions", gm.PlayerPositions.size()},
            {"EndPoint", gm.EndPoint.size()},
            {"IndustrialLevels", gm.IndustrialLevels.size()},
            {"PlayerPositonsIndustrial", gm.PlayerPositonsIndustrial.size()},
            {"EndPointIndustrial", gm.EndPointIndustrial.size()},
            {"TotalKillrsArray", gm.TotalKillrsArray.size()},
            {"GameTime", gm.GameTime.size()},
        };
        // The longest array sets the number of levels, and only shorter ones are reported. With
        // ten DesertLevels and eight GameTime entries, GameTime is named as having 8 entries for
        // 10 levels. If all are empty, nothing is reported here.
        size_t levels = 0;
        for (const auto& a : arrays) levels = std::max(levels, a.size);
        for (const auto& a : arrays)
            if (a.size < levels)
                c.report(gm, a.field,
                         "has " + count(a.size, "entry", "entries") + " for " +
                             count(levels, "level", "levels") +
                             "; every per-level array needs one a level, in level order");

        // KillsIncrement() raises the counter before comparing it for equality. Starting from 0,
        // the first comparison is 1 against the target, so a target of 0 or less is never met.
        for (size_t i = 0; i < gm.TotalKillrsArray.size(); ++i)
            if (gm.TotalKillrsArray[i] < 1)
                c.report(gm, "TotalKillrsArray",
                         "level " + str(i + 1) + " needs " +
                             std::to_string(gm.TotalKillrsArray[i]) +
                             " kills: a level needs at least one, or its save zone never opens");
        // GameManager::onFrame() ends the battle as soon as the timer stands at 0 or below, which
        // a start value under 1 would already meet.
        for (size_t i = 0; i < gm.GameTime.size(); ++i)
            if (gm.GameTime[i] < 1)
                c.report(gm, "GameTime",
                         "level " + str(i + 1) + " lasts " + std::to_string(gm.GameTime[i]) +
                             " seconds: the battle would be lost by time at once");

        // Every level must hold enough enemies for its kill target (one array serves both lists).
        auto winnable = [&](const std::vector<ObjectRef>& list, const char* name) {
            // Stops at the shorter of the two lists; a difference in length has already been
            // reported above. Empty entries are passed over, as there is no level to count.
            for (size_t i = 0; i < list.size() && i < gm.TotalKillrsArray.size(); ++i) {
                const SceneObject* level = list[i].get();
                if (!level) continue;
                const size_t enemies = enemiesIn(*level);
                // A negative target is raised to 0 before the conversion, since as an unsigned
                // size it would become huge and bring a second, misleading report. With a target
                // of 8 and 7 enemies found, the level is reported; with 8 it passes.
                if (enemies < size_t(std::max(gm.TotalKillrsArray[i], 0)))
                    c.report(gm, "TotalKillrsArray",
                             "level " + str(i + 1) + " needs " +
                                 std::to_string(gm.TotalKillrsArray[i]) + " kills, but " + name +
                                 " level " + str(i + 1) + " (" + level->path() + ") puts only " +
                                 count(enemies, "enemy", "enemies") +
                                 " on the field: it cannot be won");
            }
        };
        winnable(gm.DesertLevels, "the desert");
        winnable(gm.IndustrialLevels, "the industrial");

        // Exactly three are expected here, while the skies below need at least two and may have
        // more, because the industrial zone and the snow share one.
        if (gm.Environments.size() != 3)
            c.report(gm, "Environments",
                     "has " + count(gm.Environments.size(), "entry", "entries") +
                         "; environments 1, 2 and 3 (desert, industrial, snow) need one each");
        if (gm.Skyboxes.size() < 2)
            c.report(gm, "Skyboxes",
                     "has " + count(gm.Skyboxes.size(), "sky", "skies") +
                         "; it needs two: the desert's, then the one of the industrial zone and "
                         "the snow");
        for (size_t i = 0; i < gm.Environments.size(); ++i) {
            const SceneObject* env = gm.Environments[i].get();
            if (!env) continue;
            // A missing ground and a ground without a collider give the same message. Only
            // descendants of the environment are searched, so a terrain placed elsewhere in the
            // scene doesn't satisfy this.
            const SceneObject* ground = env->findDescendant("Terrain");
            if (!ground || !carries(*ground, "Collider"))
                c.report(
                    gm, "Environments",
                    "environment " + str(i + 1) + " (" + env->path() +
                        ") has no ground named \"Terrain\" with a collider; shells test that name");
        }
    }
}

// ---- vehicles and the transformer

void checkVehicles(GameCheckContext& c) {
    GameManager* gm = managerOf(c);
    for (Component* comp : c.componentsOf("Transformer")) {
        auto& t = static_cast<Transformer&>(*comp);
        // Holds a reference to the list, not a copy, so the table is valid only while the
        // transformer it was built from exists.
        struct PerVehicle {
            const char* field;
            const std::vector<ObjectRef>& list;
        };
        const PerVehicle arrays[] = {{"AnimatedTank", t.AnimatedTank},
                                     {"AnimatedRobot", t.AnimatedRobot},
                                     {"TankObject", t.TankObject},
                                     {"RobotObject", t.RobotObject}};
        // With a manager, the length of Trucks is the rule, and both shorter and longer arrays are
        // reported: 5 trucks and 6 robots is an error. Without one, the longest array stands in
        // for it, so only shorter arrays can differ.
        size_t vehicles = gm ? gm->Trucks.size() : 0;
        std::string whose = "the vehicles of GameManager.Trucks";
        if (!gm) {
            for (const auto& a : arrays) vehicles = std::max(vehicles, a.list.size());
            whose = "the longest per-vehicle array";
        }
        for (const auto& a : arrays)
            if (a.list.size() != vehicles)
                c.report(
                    t, a.field,
                    "has " + count(a.list.size(), "entry", "entries") + " for " +
                        count(vehicles, "vehicle", "vehicles") + " (" + whose +
                        "); every per-vehicle array needs one a vehicle, in the garage's order");
        // Counts may differ at this point, so the loop ends with the shorter list. Entries are
        // then compared pair by pair at the same index.
        if (gm)
            for (size_t i = 0; i < gm->Trucks.size() && i < t.TankObject.size(); ++i) {
                const SceneObject* truck = gm->Trucks[i].get();
                const SceneObject* tank = t.TankObject[i].get();
                // Compares the objects themselves, not their names, so two tanks that look alike
                // still count as a mismatch. A pair with an empty side is skipped.
                if (truck && tank && truck != tank)
                    c.report(t, "TankObject",
                             "vehicle " + str(i) + " is " + tank->path() + " here but " +
                                 truck->path() +
                                 " in GameManager.Trucks: the tank the battle places must be the "
                                 "one that "
                                 "transforms");
            }
    }
    // Trucks is the only measure for the materials, so without a manager there is nothing to
    // compare with. The counts must be equal; a spare material is reported too.
    if (gm)
        for (Component* comp : c.componentsOf("CutSceneRobomaterialSet")) {
            auto& set = static_cast<CutSceneRobomaterialSet&>(*comp);
            if (set.RoboMaterial.size() != gm->Trucks.size())
                c.report(set, "RoboMaterial",
                         "has " + count(set.RoboMaterial.size(), "material", "materials") +
                             " for " + count(gm->Trucks.size(), "vehicle", "vehicles") +
                             " (GameManager.Trucks); every vehicle needs its own");
        }
}

// ---- the manager's own parts, and one of each manager

void checkManagers(GameCheckContext& c) {
    GameManager* gm = managerOf(c);
    // Without a manager nothing below applies, including the count of the other battle components
    // at the end.
    if (!gm) return;
    // GameManager::TakeCoin() refuses any vehicle without this tag, so an untagged truck would
    // drive through coins without collecting them. Empty entries are skipped.
    for (size_t i = 0; i < gm->Trucks.size(); ++i)
        if (const SceneObject* truck = gm->Trucks[i].get(); truck && !truck->hasTag("Player"))
            c.report(*gm, "Trucks",
                     "vehicle " + str(i) + " (" + truck->path() +
                         ") must carry the tag \"Player\": coins, shells and the save zone know it "
                         "by that");
    // GameManager reads source 0 for music and source 1 for effects from its own object only, so
    // sources on child objects don't help. With a single one, the music plays but clicks and coin
    // sounds are silent.
    if (const size_t sources = countOn(gm->object(), "AudioSource"); sources < 2)
        c.report(gm->object(),
                 "GameManager needs two audio sources on its object (the music, then the effects); "
                 "it has " +
                     str(sources));
    if (const SceneObject* coin = gm->Coin.get()) {
        bool trigger = false;
        std::vector<Collider*> colliders;
        coin->getAllInChildren(colliders, true);
        // One trigger among the colliders found is enough, so a coin may also have solid ones. The
        // tag, in contrast, must be on the coin's root object.
        for (const Collider* col : colliders) trigger = trigger || col->isTrigger;
        if (!coin->hasTag("Coin") || !trigger)
            c.report(
                *gm, "Coin",
                "must carry the tag \"Coin\" and a trigger volume: that is how a coin is taken");
    }
    // The counts below make sense only for a whole scene, so they are left out when the context
    // has none.
    if (!c.scene()) return;
    for (const char* type : {"GameManager", "TimerController", "PlayerHealthController",
                             "ObjectivePanelController", "Transformer"}) {
        auto all = c.componentsOf(type);
        if (all.size() == 1) continue;
        const std::string message = std::string("a battle scene holds exactly one ") + type +
                                    "; this one has " + str(all.size());
        // A missing component has no object to point at, so the report goes to the root path. For
        // duplicates, the second one found is marked, and a single report gives the total: three
        // timers make one message, not two.
        if (all.empty())
            c.report("/", message);
        else
            c.report(c.sources().pointerOf(*all[1]), message);
    }
}

}  // namespace

// Each check is registered under its own name and can run in any order, because none of them uses
// another's results. A new check in this file has to be added here as well.
void registerGameplayChecks() {
    registerGameCheck("GameManager.per-level arrays", checkLevels);
    registerGameCheck("Transformer.per-vehicle arrays", checkVehicles);
    registerGameCheck("GameManager.battle managers", checkManagers);
}

}  // namespace iron
