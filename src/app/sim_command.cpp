// `ironshift sim`: a headless battle at a fixed frame step, with the bot, a recording or a replay.
#include <optional>

#include "app/commands.h"
#include "app/game_setup.h"
#include "app/headless_game.h"
#include "app/option_reader.h"
#include "menus/level_selection_controller.h"
#include "menus/vehicle_selection_controller.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"

namespace iron::app {

namespace {

// Turns the `sim` command line into one headless battle and runs it. parse fills SimOptions and
// refuses combinations that contradict each other; simCommand then settles the battle from the
// options or from a recording, makes the preferences ready and hands over to runSimGame. That
// seeds the shared random source, loads the menu for a bot or the battle scene otherwise, holds
// whatever progress the run needs and passes control to runHeadlessGame. countIn and affordable
// read limits and prices from the loaded menu scene, and menuCounts gives the same counts without
// playing.
struct SimOptions {
    // Optional so that an option left out differs from one given as 0: a replay refuses any of
    // these, and a run without a recording requires mode and level.
    std::optional<int32_t> mode, level, vehicle;
    std::optional<uint64_t> seed;
    HeadlessGame game;
    std::string replayFile;
    std::string assets;
};

// Returns the first problem found, or an empty string when the options can be used.
std::string parse(const std::vector<std::string>& args, SimOptions& o) {
    OptionReader r(args);
    while (r.next()) {
        const std::string& a = r.word();
        std::string problem;
        if (r.battleChoice(o.mode, o.level, o.vehicle, problem)) {
            // read, or its problem noted
        } else if (a == "--seed") {
            std::optional<int32_t> s;
            problem = r.number(s, 0, 2147483647);
            if (s) o.seed = uint64_t(*s);
        } else if (a == "--bot")
            o.game.bot = true;
        else if (a == "--robot")
            o.game.robotFights = true;
        else if (a == "--hash")
            o.game.hash = true;
        else if (a == "--record")
            problem = r.text(o.game.record, "a file");
        else if (a == "--replay")
            problem = r.text(o.replayFile, "a file");
        else if (a == "--assets")
            problem = r.text(o.assets, "a file");
        else
            problem = "sim does not know '" + a + "'";
        if (!problem.empty()) return problem;
    }
    // Checked after the loop, so the order of options on the command line does not matter.
    if (!o.replayFile.empty()) {
        if (!o.game.record.empty()) return "--record and --replay go one at a time";
        if (o.game.bot) return "a replay plays what was recorded; leave out --bot";
        if (o.mode || o.level || o.vehicle || o.seed)
            return "a replay takes its environment, level, vehicle and seed from the recording";
        return {};
    }
    if (!o.mode || !o.level) return "sim needs --mode M and --level L";
    if (o.game.robotFights && !o.game.bot)
        return "--robot tells the bot how to fight; it needs --bot";
    return {};
}

/// The number of something the scene shows: level buttons, garage vehicles.
template <class T, class F>
std::optional<size_t> countIn(Scene* scene, F count) {
    std::optional<size_t> n;
    if (scene)
        scene->forEachObject([&](SceneObject& o) {
            // The first T met sets the count and later ones are ignored; with no scene or no T the
            // result stays empty, which differs from a count of 0.
            if (auto* c = o.get<T>(); c && !n) n = count(*c);
        });
    return n;
}

/// Both wallets cover the garage's price of `vehicle`.
bool affordable(Scene* scene, int32_t vehicle) {
    bool can = false;
    if (scene)
        scene->forEachObject([&](SceneObject& o) {
            auto* g = o.get<VehicleSelectionController>();
            // A vehicle index past either price list leaves the answer as it was, so an unpriced
            // vehicle counts as not affordable. A negative index becomes a huge size_t and is
            // turned away here too.
            if (!g || size_t(vehicle) >= g->CashToBuy.size() ||
                size_t(vehicle) >= g->CoinsToBuy.size())
                return;
            can = progress::cash() >= g->CashToBuy[size_t(vehicle)] &&
                  progress::coins() >= g->CoinsToBuy[size_t(vehicle)];
        });
    return can;
}

}  // namespace

int simCommand(CommandContext& ctx) {
    SimOptions o;
    if (std::string problem = parse(ctx.args, o); !problem.empty()) return usageError(ctx, problem);
    HeadlessGame& game = o.game;

    std::optional<Recording> replay;
    if (!o.replayFile.empty()) {
        if (!ctx.prefsPath.empty())
            return usageError(
                ctx, "a replay starts from the progress it recorded, in memory; leave out --prefs");
        std::string error;
        replay = readRecordingFile(o.replayFile, error);
        if (!replay) return usageError(ctx, error);
        game.replayOf(*replay);
    } else {
        // parse has already refused a run without mode or level, so both hold a value here; the
        // vehicle defaults to 0 and the seed to 1.
        game.mode = *o.mode;
        game.level = *o.level;
        game.vehicle = o.vehicle.value_or(0);
        game.seed = o.seed.value_or(1);
    }
    std::string assets = assetsFolder(ctx, o.assets);
    if (assets.empty()) return kExitFailure;

    // Components and preferences must be ready before runSimGame, which loads a scene and takes
    // PrefsStore::shared().
    registerAllComponents();
    if (replay)
        startFromRecording(*replay);
    else
        openSharedPrefs(ctx);

    return runSimGame(ctx, game, assets, replay.has_value());
}

int runSimGame(CommandContext& ctx, const HeadlessGame& game, const std::string& assets,
               bool replayed, HeadlessRun* run) {
    // Seeded before any scene loads, so draws made from this source while loading depend on
    // game.seed too.
    Random::shared().seed(game.seed);
    EngineConfig config;
    config.nothingDraws = true;
    Engine engine(config);
    auto files = useSceneFiles(engine, assets);
    PrefsStore& prefs = PrefsStore::shared();
    if (!replayed && !game.bot) {
        // Straight into the battle, with the keys the menu would have written, for this run
        // only: the saved progress keeps its own choices.
        prefs.holdForThisRun(keys::Mode.name, game.mode);
        prefs.holdForThisRun(keys::LevelNo.name, game.level);
        prefs.holdForThisRun(keys::Equiped.name, game.vehicle);
    }
    const std::string first = game.bot ? "MainMenuNew" : "GamePlay";
    if (!engine.loadNow(first))
        return failure(ctx, "cannot start: the scene \"" + first + "\" did not load");
    if (game.bot) {
        // An empty count, when the menu has no such controller, skips its check. The checks also
        // apply to a replay whose game has the bot set.
        auto levels = countIn<LevelSelectionController>(engine.scene(),
                                                        [](auto& c) { return c.Levels.size(); });
        auto vehicles = countIn<VehicleSelectionController>(engine.scene(),
                                                            [](auto& c) { return c.Tanks.size(); });
        // Levels count from 1 and vehicles from 0: with 10 levels, 10 passes and 11 is refused;
        // with 5 vehicles, 4 passes and 5 is refused.
        if (levels && size_t(game.level) > *levels)
            return usageError(ctx, "--level " + std::to_string(game.level) +
                                       ": the level screen has " + std::to_string(*levels) +
                                       " levels");
        if (vehicles && size_t(game.vehicle) >= *vehicles)
            return usageError(ctx, "--vehicle " + std::to_string(game.vehicle) +
                                       ": the garage has " + std::to_string(*vehicles) +
                                       " vehicles, 0 to " + std::to_string(int(*vehicles) - 1));
    }
    if (!replayed && game.bot) {
        // Designer's shortcuts, once the command line has proved good: a level not open yet is
        // opened; a vehicle not owned is bought by the bot when the wallets cover it, as a
        // player would, and unlocked otherwise. What is unlocked holds for this run only, in
        // memory: winning a level opened this way opens no more in the saved progress, and a
        // vehicle unlocked this way is not left equipped there.
        if (progress::levelsUnlocked(game.mode) < game.level) {
            // With 3 levels unlocked and --level 5, the value held is 5; with 5 or more unlocked
            // nothing is held.
            prefs.holdForThisRun(progress::composed(keys::LevelCompleted, game.mode), game.level);
            ctx.out << "unlocked level " << game.level << " of environment " << game.mode
                    << " for this run (" << progress::composed(keys::LevelCompleted, game.mode)
                    << " = " << game.level << ")\n";
        }
        // Vehicle 0 is never unlocked here, and one that is owned or affordable is left alone.
        if (game.vehicle != 0 && !progress::owns(game.vehicle) &&
            !affordable(engine.scene(), game.vehicle)) {
            const std::string owned = progress::composed(keys::GunUnlcked, game.vehicle);
            prefs.holdForThisRun(owned, 1);
            // Held at the vehicle equipped now, not at the requested one.
            prefs.holdForThisRun(keys::Equiped.name, progress::equipped());
            ctx.out << "unlocked vehicle " << game.vehicle << " for this run (" << owned
                    << " = 1)\n";
        }
    }
    return runHeadlessGame(ctx, engine, game, run);
}

std::optional<MenuCounts> menuCounts(const std::string& assets) {
    Engine engine;
    auto files = useSceneFiles(engine, assets);
    if (!engine.loadNow("MainMenuNew")) return std::nullopt;
    auto levels =
        countIn<LevelSelectionController>(engine.scene(), [](auto& c) { return c.Levels.size(); });
    auto vehicles =
        countIn<VehicleSelectionController>(engine.scene(), [](auto& c) { return c.Tanks.size(); });
    // Unlike runSimGame, which skips a check for a missing count, this gives both counts or none.
    if (!levels || !vehicles) return std::nullopt;
    return MenuCounts{*levels, *vehicles};
}

}  // namespace iron::app
