// The menus' checks for `ironshift check`: arrays that must cover the level buttons and the
// vehicles, and that match the battle's levels and vehicles.
#include "menus/menus_checks.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menus/level_selection_controller.h"
#include "menus/main_menu_controller.h"
#include "menus/vehicle_selection_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/data/data.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {

std::string counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

/// The length of an array field of the battle's components, read through the registry (the
/// menus do not build on the battle's code); nothing when there is no such array.
std::optional<size_t> arrayLength(Component& c, std::string_view field) {
    const FieldInfo* f = c.type().field(field);
    if (!f || !f->array || !f->size) return std::nullopt;
    return f->size(c);
}

/// The menu and the battle list the same levels and vehicles: each battle array of `fields`
/// (on every `battleType` of the scene "GamePlay") must have `count` entries.
void matchBattle(GameCheckContext& c, const Component& menu, std::string_view menuField,
                 size_t count, const char* one, const char* many, std::string_view battleType,
                 std::initializer_list<std::string_view> fields) {
    for (Component* battle : c.componentsOf(battleType, "GamePlay"))
        for (std::string_view field : fields) {
            const std::optional<size_t> n = arrayLength(*battle, field);
            if (n && *n != count)
                c.report(menu, menuField,
                         "has " + counted(count, one, many) + ", but the battle's " +
                             std::string(battleType) + "." + std::string(field) +
                             " (scene \"GamePlay\") has " + counted(*n, "entry", "entries") +
                             "; the menu and the battle must list the same " + many);
        }
}

void checkLevelScreen(GameCheckContext& c) {
    for (Component* comp : c.componentsOf("LevelSelectionController")) {
        const auto& ls = static_cast<const LevelSelectionController&>(*comp);
        if (ls.LevelsLock.size() != ls.Levels.size())
            c.report(ls, "LevelsLock",
                     "has " + counted(ls.LevelsLock.size(), "lock image", "lock images") + " for " +
                         counted(ls.Levels.size(), "level button", "level buttons") +
                         "; each level needs one");
        // The level screen offers every level of the battle, and no level the battle lacks.
        matchBattle(c, ls, "Levels", ls.Levels.size(), "level", "levels", "GameManager",
                    {"DesertLevels", "IndustrialLevels", "TotalKillrsArray", "GameTime"});
    }
}

void checkGarage(GameCheckContext& c) {
    for (Component* comp : c.componentsOf("VehicleSelectionController")) {
        const auto& g = static_cast<const VehicleSelectionController&>(*comp);
        const size_t vehicles = g.Tanks.size();
        auto cover = [&](const char* field, size_t size) {
            if (size != vehicles)
                c.report(g, field,
                         "has " + counted(size, "entry", "entries") + " for " +
                             counted(vehicles, "vehicle", "vehicles") +
                             " in Tanks; every vehicle needs one");
        };
        matchBattle(c, g, "Tanks", vehicles, "vehicle", "vehicles", "GameManager", {"Trucks"});
        cover("TanksName", g.TanksName.size());
        cover("Fuel", g.Fuel.size());
        cover("Speed", g.Speed.size());
        cover("Tires", g.Tires.size());
        cover("Brakes", g.Brakes.size());
        cover("CashToBuy", g.CashToBuy.size());
        cover("CoinsToBuy", g.CoinsToBuy.size());
        // A negative price would pay the player for buying.
        auto prices = [&](const char* field, const std::vector<int32_t>& array) {
            for (size_t i = 0; i < array.size(); ++i)
                if (array[i] < 0)
                    c.report(g, field,
                             "gives vehicle " + std::to_string(i) + " the price " +
                                 std::to_string(array[i]) + "; a price cannot be negative");
        };
        prices("CashToBuy", g.CashToBuy);
        prices("CoinsToBuy", g.CoinsToBuy);
    }
}

void checkMainMenu(GameCheckContext& c) {
    for (Component* comp : c.componentsOf("MainMenuController")) {
        std::vector<AudioSource*> sources;
        for (const auto& other : comp->object().components())
            if (auto* a = dynamic_cast<AudioSource*>(other.get())) sources.push_back(a);
        if (sources.size() < 2)
            c.report(comp->object(),
                     "MainMenuController needs two audio sources on its object (music, then "
                     "clicks); it has " +
                         std::to_string(sources.size()));
    }
}

}  // namespace

void registerMenusChecks() {
    registerGameCheck("LevelSelectionController.LevelsLock", checkLevelScreen);
    registerGameCheck("VehicleSelectionController.per-vehicle arrays", checkGarage);
    registerGameCheck("MainMenuController.audio sources", checkMainMenu);
}

}  // namespace iron
