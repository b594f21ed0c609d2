// The headless run: frames at a fixed step, loads waited for, ads by frame count, the report.
#include "app/headless_game.h"

#include "app/battle_watch.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "bot/bot.h"
#include "menus/level_selection_controller.h"
#include "menus/vehicle_selection_controller.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"
#include "progress/stored_index.h"

namespace iron::app {

std::string replayWentDifferently(int frames) {
    return "the replay played all its " + std::to_string(frames) +
           " frames and the battle did not end: the game went differently from the recording";
}

std::optional<Recording> readRecordingFile(const std::string& path, std::string& error) {
    std::string problem;
    std::optional<Recording> r = Recording::readFile(path, problem);
    if (!r) error = "the recording " + path + ":" + problem;
    return r;
}

void startFromRecording(const Recording& recording) {
    PrefsStore::setShared(PrefsStore::inMemory());
    PrefsStore& prefs = PrefsStore::shared();
    prefs.commitTogether([&] {
        for (const PrefsEntry& e : recording.store) prefs.write(e.key, e.value);
    });
    Random::shared().seed(recording.seed);
}

HeadlessGame headlessBotGame(Engine& engine, std::optional<int32_t> mode,
                             std::optional<int32_t> level, std::optional<int32_t> vehicle) {
    HeadlessGame game;
    game.bot = true;
    game.mode = mode.value_or(1);
    int32_t newest = progress::levelsUnlocked(game.mode);
    // The stored vehicle as the battle will take it: one the garage does not hold is vehicle 0.
    size_t vehicles = size_t(INT32_MAX);
    if (Scene* scene = engine.scene())
        scene->forEachObject([&](SceneObject& o) {
            if (auto* ls = o.get<LevelSelectionController>())
                newest = std::min<int32_t>(newest, int32_t(ls->Levels.size()));
            if (auto* garage = o.get<VehicleSelectionController>())
                vehicles = std::min(vehicles, garage->Tanks.size());
        });
    game.vehicle = vehicle ? *vehicle : equippedIndexFor(vehicles);
    game.level = level.value_or(std::max(1, newest));
    return game;
}

int runHeadlessGame(CommandContext& ctx, Engine& engine, const HeadlessGame& game,
                    HeadlessRun* run) {
    const Recording* replay = game.replay;

    Recording record;
    record.mode = game.mode;
    record.level = game.level;
    record.vehicle = game.vehicle;
    record.seed = game.seed;
    record.fromMenu = game.bot;
    record.store = PrefsStore::shared().entries();

    InputSystem input(engine);
    RunPacer& pacer = input.add(std::make_unique<RunPacer>(std::make_shared<FrameClockAds>()));
    PlayerBot* bot = nullptr;
    if (replay) {
        input.add(std::make_unique<ReplayInput>(replay->actions));
    } else {
        BotGoal goal{game.mode, game.level, game.vehicle, !game.bot, game.robotFights};
        // The loop below stamps each action with the frame it was done in.
        auto sink = [&record](const BotAction& a) { record.actions.push_back({0, a}); };
        bot = &input.add(std::make_unique<PlayerBot>(
            goal, game.record.empty() ? PlayerBot::ActionSink{} : sink));
    }

    BattleWatch watch(game.mode, game.level, game.vehicle, game.track);
    watch.onBattleStart = game.atBattleStart;
    int frames = 0;
    std::string problem;
    const int limit = replay ? replay->frames : game.maxFrames;
    int stuckSince = -1;
    for (; frames < limit; ++frames) {
        const size_t before = record.actions.size();
        engine.frame();
        for (size_t i = before; i < record.actions.size(); ++i) record.actions[i].frame = frames;
        if (!pacer.problem().empty()) {
            problem = pacer.problem();
            break;
        }
        if (std::getenv("IRONSHIFT_SIM_TRACE") && frames % 30 == 0) {
            Scene* scene = engine.scene();
            std::ostringstream t;
            t << "sim: frame " << frames << ' ' << (scene ? scene->name() : "-") << " player "
              << watch.playerPosition() << " time " << engine.time().gameClock();
            log::plain(t.str());
        }
        if (watch.afterFrame(engine) && !game.quiet)
            ctx.out << resultLine(*watch.end()) << std::endl;
        if (bot && bot->done()) {
            ++frames;
            break;
        }
        if (bot && !bot->trouble().empty()) {
            if (stuckSince < 0) stuckSince = frames;
            if (frames - stuckSince > 600) {
                problem = "the bot is stuck: " + bot->trouble();
                break;
            }
        } else {
            stuckSince = -1;
        }
    }
    if (run) {
        run->end = watch.end();
        run->track = watch.track();
        run->frames = frames;
    }

    if (!game.record.empty() && !replay) {
        record.frames = frames;
        std::ofstream out(game.record, std::ios::trunc);
        record.write(out);
        out.close();
        if (!out) return failure(ctx, "cannot write the recording to " + game.record);
        ctx.out << "recorded " << record.actions.size() << " actions over " << frames
                << " frames to " << game.record << '\n';
    }
    const std::optional<BattleEnd>& end = watch.end();
    if (!end) {
        if (problem.empty())
            problem = replay ? replayWentDifferently(frames)
                             : "no battle ended within " + std::to_string(frames) + " frames";
        return failure(ctx, problem);
    }
    if (bot && game.bot && !bot->done())
        return failure(ctx,
                       problem.empty() ? "the bot did not get back to the level screen" : problem);
    if (game.quiet) return kExitOk;
    if (Scene* scene = engine.scene()) {
        std::string levels = openLevels(*scene);
        if (!levels.empty()) ctx.out << "level screen: " << levels << '\n';
    }
    if (game.hash) ctx.out << "hash: " << stateHash(*end, frames) << '\n';
    // The battle played on in memory; the run still failed at what it was for.
    if (const std::string& why = PrefsStore::shared().notSaved(); !why.empty())
        return failure(ctx, "progress was not saved: " + why);
    return kExitOk;
}

}  // namespace iron::app
