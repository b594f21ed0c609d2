// The headless run: frames at a fixed step, loads waited for, ads by frame count, the report.
#include "app/headless_game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "battle/game_manager.h"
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
#include "vehicle/transformer.h"

namespace iron::app {

namespace {

/// What the end of the battle looked like.
struct BattleEnd {
    std::string outcome;
    int32_t kills = 0, totalKills = 0, coins = 0;
    float time = 0;
    Vec3 position;
    // Balance when the end is first seen minus the balance after the first frame in the battle
    // scene.
    int64_t cashAdded = 0, coinsAdded = 0;
};

/// "M:SS", as the battle's reward panel shows the elapsed time.
std::string clockText(float seconds) {
    // Negative time counts as zero and fractions are dropped: 125.9 becomes 125 and prints as
    // "2:05".
    const int whole = int(std::floor(std::max(0.0f, seconds)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", whole / 60, whole % 60);
    return buf;
}

bool shown(const ObjectRef& r) {
    return r.get() && r->isActive();
}

std::string outcomeOf(const GameManager& gm) {
    // The order settles which outcome wins when several panels are active at once: complete, then
    // time up, then over.
    if (shown(gm.GameCompletePanel)) return "win";
    if (shown(gm.TimeUpPanel)) return "time-up";
    if (shown(gm.GameOverPanel)) return "destroyed";
    // With none of the panels active only the flag is left to tell, so this fallback can never
    // give "time-up".
    return gm.isGameComplete ? "win" : "destroyed";
}

// Picks the list by the player's current form, then the entry by vehicle. Without a transformer,
// with an index outside the list or with an empty entry it returns a default Vec3.
Vec3 playerPosition(int32_t vehicle) {
    Transformer* tf = Transformer::instance.get();
    if (!tf) return {};
    const auto& forms = Transformer::PlayerIndex == 0 ? tf->TankObject : tf->RobotObject;
    if (vehicle < 0 || size_t(vehicle) >= forms.size() || !forms[size_t(vehicle)].get()) return {};
    return forms[size_t(vehicle)]->position();
}

/// The levels a player sees open on the level screen: "levels 1-2 open" (lock images hidden).
std::string openLevels(Scene& scene) {
    LevelSelectionController* ls = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (!ls) ls = o.get<LevelSelectionController>();
    });
    if (!ls || !ls->object().isActive()) return {};
    std::string open;
    // Number, counted from 1, of the first level in the run of open levels being gathered; -1
    // while there is none.
    int first = -1;
    auto flush = [&](int last) {
        if (first < 0) return;
        if (!open.empty()) open += ",";
        open += first == last ? std::to_string(first)
                              : std::to_string(first) + "-" + std::to_string(last);
        first = -1;
    };
    // Joins neighbouring open levels into ranges. With locks hidden, hidden, shown, hidden, the
    // third closes "1-2" and the flush after the loop adds "4", giving "levels 1-2,4 open".
    for (size_t i = 0; i < ls->LevelsLock.size(); ++i) {
        // A lock on the page not turned to is still a lock: its own switch tells.
        const SceneObject* lock = ls->LevelsLock[i].get();
        // A missing lock object counts as open.
        const bool locked = lock && lock->activeSelf();
        if (!locked && first < 0) first = int(i) + 1;
        // The index counts from 0, so i is also the number of the level just before this locked
        // one, where the run ended.
        if (locked) flush(int(i));
    }
    // Closes a run that reaches the last level, which no lock after it would end.
    flush(int(ls->LevelsLock.size()));
    if (open.empty()) return "no level open";
    return (open.find_first_of(",-") == std::string::npos ? "level " : "levels ") + open + " open";
}

/// FNV-1a, 64 bits: the same text gives the same hash on every machine.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    // Bytes are read as unsigned, because plain char is signed on some platforms and would then
    // change the hash for bytes above 127.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

long centimetres(float metres) {
    return std::lround(double(metres) * 100.0);
}

// The text that gets hashed. Numbers are rounded to whole milliseconds and centimetres; changing
// any field, separator or order here changes every hash.
std::string stateText(const BattleEnd& end, int frames) {
    std::ostringstream s;
    for (const PrefsEntry& e : PrefsStore::shared().entries()) s << e.key << '=' << e.value << ';';
    s << "|battle " << end.outcome << ' ' << end.kills << '/' << end.totalKills << ' ' << end.coins
      << ' ' << std::lround(double(end.time) * 1000) << "ms";
    s << "|player " << centimetres(end.position.x) << ',' << centimetres(end.position.y) << ','
      << centimetres(end.position.z);
    s << "|frames " << frames;
    return s.str();
}

}  // namespace

std::optional<Recording> readRecordingFile(const std::string& path, std::string& error) {
    std::string problem;
    std::optional<Recording> r = Recording::readFile(path, problem);
    if (!r) error = "the recording " + path + ":" + problem;
    return r;
}

void startFromRecording(const Recording& recording) {
    // The swap comes before the writes, so they land in the new in-memory store and not in the one
    // that was shared before.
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
    // Starts from the stored progress and is then cut to what the loaded scene holds: 12 unlocked
    // with 10 levels on the screen gives 10. Without a scene nothing is cut.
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
    // The floor of 1 applies to the default alone; a level passed in is taken as it is.
    game.level = level.value_or(std::max(1, newest));
    return game;
}

int runHeadlessGame(CommandContext& ctx, Engine& engine, const HeadlessGame& game) {
    const Recording* replay = game.replay;

    Recording record;
    record.mode = game.mode;
    record.level = game.level;
    record.vehicle = game.vehicle;
    record.seed = game.seed;
    record.fromMenu = game.bot;
    // Taken before the first frame, since the game may change the store while it runs and a replay
    // has to begin from this state.
    record.store = PrefsStore::shared().entries();

    InputSystem input(engine);
    RunPacer& pacer = input.add(std::make_unique<RunPacer>(std::make_shared<FrameClockAds>()));
    PlayerBot* bot = nullptr;
    // Either the replay or the bot drives the run, never both; bot stays null during a replay and
    // the checks below rely on that.
    if (replay) {
        input.add(std::make_unique<ReplayInput>(replay->actions));
    } else {
        BotGoal goal{game.mode, game.level, game.vehicle, !game.bot, game.robotFights};
        // The loop below stamps each action with the frame it was done in.
        auto sink = [&record](const BotAction& a) { record.actions.push_back({0, a}); };
        // The sink holds a reference to record, which is declared before input and so outlives the
        // bot that input owns. Without a recording file the bot gets an empty sink.
        bot = &input.add(std::make_unique<PlayerBot>(
            goal, game.record.empty() ? PlayerBot::ActionSink{} : sink));
    }

    std::optional<BattleEnd> end;
    int64_t cashAtStart = 0, coinsAtStart = 0;
    bool inBattle = false;
    int frames = 0;
    std::string problem;
    const int limit = replay ? replay->frames : game.maxFrames;
    int stuckSince = -1;
    for (; frames < limit; ++frames) {
        // Actions from this index on were added during the coming frame and get its number in
        // place of the 0 the sink wrote.
        const size_t before = record.actions.size();
        engine.frame();
        for (size_t i = before; i < record.actions.size(); ++i) record.actions[i].frame = frames;
        if (!pacer.problem().empty()) {
            problem = pacer.problem();
            break;
        }
        Scene* scene = engine.scene();
        if (std::getenv("IRONSHIFT_SIM_TRACE") && frames % 30 == 0) {
            std::ostringstream t;
            t << "sim: frame " << frames << ' ' << (scene ? scene->name() : "-") << " player "
              << playerPosition(game.vehicle) << " time " << engine.time().gameClock();
            log::plain(t.str());
        }
        const bool battleNow = scene && scene->name() == "GamePlay";
        // Holds only on the first frame in the battle scene, so the starting balances are read
        // once per entry.
        if (battleNow && !inBattle) {
            cashAtStart = progress::cash();
            coinsAtStart = progress::coins();
        }
        inBattle = battleNow;
        // Only the first end seen is kept and printed; later frames leave it as it is.
        if (!end && battleNow) {
            if (GameManager* gm = GameManager::instance.get(); gm && gm->IsEntered) {
                BattleEnd e;
                e.outcome = outcomeOf(*gm);
                e.kills = gm->Kills;
                e.totalKills = gm->TotalKills;
                e.coins = gm->CoinsCollected;
                e.time = gm->gamePlayTime;
                e.position = playerPosition(game.vehicle);
                e.cashAdded = progress::cash() - cashAtStart;
                e.coinsAdded = progress::coins() - coinsAtStart;
                end = e;
                ctx.out << "result: " << e.outcome << " kills=" << e.kills << '/' << e.totalKills
                        << " coins=" << e.coins << " time=" << clockText(e.time) << " cash=+"
                        << e.cashAdded << " coins=+" << e.coinsAdded << std::endl;
            }
        }
        if (bot && bot->done()) {
            // The break skips the loop's own increment, so this completed frame is counted by
            // hand. Otherwise the recorded length and the hashed frame count would be one short.
            ++frames;
            break;
        }
        if (bot && !bot->trouble().empty()) {
            if (stuckSince < 0) stuckSince = frames;
            // Trouble must last without a gap: if it starts at frame 100 the run stops at frame
            // 701, and a single frame without trouble starts the count afresh.
            if (frames - stuckSince > 600) {
                problem = "the bot is stuck: " + bot->trouble();
                break;
            }
        } else {
            stuckSince = -1;
        }
    }

    // Written before the checks below, so a run that fails them still leaves its recording.
    if (!game.record.empty() && !replay) {
        record.frames = frames;
        std::ofstream out(game.record, std::ios::trunc);
        record.write(out);
        out.close();
        // Tested after close, which flushes the buffer, so that an error in the last write is
        // noticed too.
        if (!out) return failure(ctx, "cannot write the recording to " + game.record);
        ctx.out << "recorded " << record.actions.size() << " actions over " << frames
                << " frames to " << game.record << '\n';
    }
    // A problem noted in the loop is reported first; the general messages serve only when the
    // frames simply ran out.
    if (!end) {
        if (problem.empty())
            problem = replay ? "the replay played all its " + std::to_string(frames) +
                                   " frames and the battle did not end: the game went differently "
                                   "from the recording"
                             : "no battle ended within " + std::to_string(frames) + " frames";
        return failure(ctx, problem);
    }
    // A run from the menu needs more than a finished battle: the bot must also have reached its
    // goal.
    if (bot && game.bot && !bot->done())
        return failure(ctx,
                       problem.empty() ? "the bot did not get back to the level screen" : problem);
    if (Scene* scene = engine.scene()) {
        std::string levels = openLevels(*scene);
        if (!levels.empty()) ctx.out << "level screen: " << levels << '\n';
    }
    // The end is known to be set here, since a run without one has already returned.
    if (game.hash) {
        char buf[24];
        std::snprintf(buf, sizeof buf, "%016llx",
                      static_cast<unsigned long long>(fnv1a(stateText(*end, frames))));
        ctx.out << "hash: " << buf << '\n';
    }
    // The battle played on in memory; the run still failed at what it was for.
    if (const std::string& why = PrefsStore::shared().notSaved(); !why.empty())
        return failure(ctx, "progress was not saved: " + why);
    return kExitOk;
}

}  // namespace iron::app
