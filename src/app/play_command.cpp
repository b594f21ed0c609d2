// `ironshift play`: the game in a window, from the main menu or straight into a battle.
#include <optional>

#include "app/battle_watch.h"
#include "app/commands.h"
#include "app/desktop_runner.h"
#include "app/game_setup.h"
#include "app/headless_game.h"
#include "app/option_reader.h"
#include "bot/replay_input.h"
#include "bot/run_pacer.h"
#include "menus/settings_apply.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs.h"
#include "progress/saved_progress.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web.h"
#endif

namespace iron::app {

namespace {

struct PlayOptions {
    std::optional<int32_t> mode, level, vehicle;
    std::string scene = "MainMenuNew";
    std::string assets;
    /// A recording of `ironshift sim` to watch, from the progress it started with.
    std::string replay;
    /// `--window` or `--fullscreen` given: they win over the player's stored window.
    bool windowGiven = false;
    /// At the replay's end, print the hash of the final state and close the window.
    bool hash = false;
    DesktopOptions desktop;
};

/// A replay in the window, watched frame by frame as the headless run watches it: the result
/// line when the battle ends and, once all the recorded frames have run, what the level screen
/// shows and the hash; then the window shows the result until it is closed (at once with
/// `--hash`).
class ReplayWatch {
  public:
    ReplayWatch(CommandContext& ctx, Engine& engine, const Recording* replay, bool hash)
        : ctx_(ctx),
          engine_(engine),
          replay_(replay),
          hash_(hash),
          battle_(replay ? replay->mode : 1, replay ? replay->level : 1,
                  replay ? replay->vehicle : 0) {}

    bool afterFrame() {
        if (!replay_ || over_) return true;
        ++frames_;
        if (battle_.afterFrame(engine_)) ctx_.out << resultLine(*battle_.end()) << std::endl;
        if (frames_ < replay_->frames) return true;
        over_ = true;
        if (!battle_.end()) return !hash_;
        if (Scene* scene = engine_.scene()) {
            std::string levels = openLevels(*scene);
            if (!levels.empty()) ctx_.out << "level screen: " << levels << '\n';
        }
        if (hash_) ctx_.out << "hash: " << stateHash(*battle_.end(), frames_) << '\n';
        ctx_.out << std::flush;
        notice_ = {"replay over after " + std::to_string(frames_) + " frames",
                   resultLine(*battle_.end()), "close the window to quit (F1 hides this)"};
        return !hash_;
    }
    const std::vector<std::string>& notice() const { return notice_; }
    /// The command's status once the window has closed.
    int finish() {
        if (!over_)
            return hash_ ? failure(ctx_, "the window was closed after " + std::to_string(frames_) +
                                             " of the replay's " + std::to_string(replay_->frames) +
                                             " frames: no hash")
                         : kExitOk;
        if (!battle_.end()) return failure(ctx_, replayWentDifferently(frames_));
        return kExitOk;
    }

  private:
    CommandContext& ctx_;
    Engine& engine_;
    const Recording* replay_;
    bool hash_;
    BattleWatch battle_;
    int frames_ = 0;
    bool over_ = false;
    std::vector<std::string> notice_;
};

/// Reads the words of `play`; an error message, or empty.
std::string parse(const std::vector<std::string>& args, PlayOptions& o) {
    OptionReader r(args);
    while (r.next()) {
        const std::string& a = r.word();
        std::string problem;
        if (r.battleChoice(o.mode, o.level, o.vehicle, problem)) {
            // read, or its problem noted
        } else if (a == "--fullscreen")
            o.desktop.fullscreen = o.windowGiven = true;
        else if (a == "--frame-times")
            o.desktop.frameTimes = true;
        else if (a == "--window") {
            std::vector<int32_t> wh;
            problem = r.numbers(wh, 2, 'x', 200, 8192, "WIDTHxHEIGHT");
            if (problem.empty())
                o.desktop.width = wh[0], o.desktop.height = wh[1], o.windowGiven = true;
        } else if (a == "--safe-area") {
            std::vector<int32_t> ltrb;
            problem = r.numbers(ltrb, 4, ',', 0, 4096, "LEFT,TOP,RIGHT,BOTTOM");
            if (problem.empty())
                o.desktop.safeArea = {float(ltrb[0]), float(ltrb[1]), float(ltrb[2]),
                                      float(ltrb[3])};
        } else if (a == "--frames") {
            std::optional<int32_t> f;
            problem = r.number(f, 1, 1000000);
            if (f) o.desktop.frames = *f;
        } else if (a == "--screenshot")
            problem = r.text(o.desktop.screenshot, "a file");
        else if (a == "--scene")
            problem = r.text(o.scene, "a scene name");
        else if (a == "--replay")
            problem = r.text(o.replay, "a recording");
        else if (a == "--hash")
            o.hash = true;
        else if (a == "--assets")
            problem = r.text(o.assets, "a folder");
        else
            problem = "play does not know '" + a + "'";
        if (!problem.empty()) return problem;
    }
    bool any = o.mode || o.level || o.vehicle;
    if (any && !o.replay.empty())
        return "a replay takes its environment, level and vehicle from the recording";
    if (any && !(o.mode && o.level))
        return "--mode and --level go together (--vehicle is optional)";
    if (!o.desktop.screenshot.empty() && o.desktop.frames == 0)
        return "--screenshot needs --frames N";
    if (o.hash && o.replay.empty())
        return "--hash is the hash of a replay's final state; it needs --replay FILE";
    return {};
}

}  // namespace

int playCommand(CommandContext& ctx) {
    PlayOptions o;
    if (std::string problem = parse(ctx.args, o); !problem.empty()) return usageError(ctx, problem);
    std::string assets = assetsFolder(ctx, o.assets);
    if (assets.empty()) return kExitFailure;
    o.desktop.assets = assets;

    registerAllComponents();
    std::optional<Recording> replay;
    if (!o.replay.empty()) {
        if (!ctx.prefsPath.empty())
            return usageError(
                ctx, "a replay starts from the progress it recorded, in memory; leave out --prefs");
        std::string error;
        replay = readRecordingFile(o.replay, error);
        if (!replay) return usageError(ctx, error);
        startFromRecording(*replay);
        o.scene = replay->fromMenu ? "MainMenuNew" : "GamePlay";
        o.desktop.fixedStep = true;
        o.desktop.watchOnly = true;
        o.desktop.unpaced = o.hash;
        o.desktop.addInput = [&replay](InputSystem& input) {
            input.add(std::make_unique<RunPacer>(std::make_shared<FrameClockAds>()));
            input.add(std::make_unique<ReplayInput>(replay->actions));
        };
    } else {
        openSharedPrefs(ctx);
        // The player's settings; a replay keeps the built-in ones, as it was recorded with.
        applyStoredSettings();
        if (!o.windowGiven) {
            DisplayMode m =
                storedDisplayMode({o.desktop.fullscreen, o.desktop.width, o.desktop.height});
            o.desktop.fullscreen = m.fullscreen;
            o.desktop.width = m.width;
            o.desktop.height = m.height;
        }
    }
    // On the heap: in the browser the frames run after this function's stack has gone.
    struct Run {
        Engine engine;
        std::shared_ptr<SceneFiles> files;
    };
    auto run = std::make_unique<Run>();
    Engine& engine = run->engine;
    run->files = useSceneFiles(engine, assets);
    if (o.mode && !replay) {
        // Straight into a battle, with the keys the menu would have written.
        writeBattleChoice(*o.mode, *o.level, o.vehicle);
        o.scene = "GamePlay";
    }
    if (!engine.loadNow(o.scene))
        return failure(ctx, "cannot start: the scene \"" + o.scene + "\" did not load");

    ReplayWatch watch(ctx, engine, replay ? &*replay : nullptr, o.hash);
    if (replay) {
        o.desktop.afterFrame = [&watch] { return watch.afterFrame(); };
        o.desktop.notice = &watch.notice();
    }
    std::string why;
    int status = runDesktop(engine, o.desktop, ctx, why);
    if (status == kExitNoDisplay) {
#ifdef __EMSCRIPTEN__
        // A browser that cannot draw the game: say so on the page; commands still work there.
        web::showNotice(why);
        return failure(ctx, why);
#endif
        if (o.scene != "MainMenuNew" && o.scene != "GamePlay")
            return failure(ctx,
                           why + "; without a display, run the game headless with `ironshift sim`");
        if (replay) {
            ctx.err << "ironshift: " << why << "; the replay runs headless instead\n";
            HeadlessGame game;
            game.replayOf(*replay);
            game.hash = o.hash;
            return runHeadlessGame(ctx, engine, game);
        }
        ctx.err << "ironshift: " << why << "; the bot plays a battle headless instead\n";
        return runHeadlessGame(ctx, engine, headlessBotGame(engine, o.mode, o.level, o.vehicle));
    }
    if (status == kExitOk && replay) return watch.finish();
    return status;
}

}  // namespace iron::app
