// Registering every module's components and opening what a run of the game needs.
#include "app/game_setup.h"
#ifdef __EMSCRIPTEN__
#include "app/page_main.h"
#endif

#include "ads/ads.h"
#include "battle/battle.h"
#include "combat/combat.h"
#include "menus/menus.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/data/data.h"
#include "platform/input/input.h"
#include "platform/minimap/minimap.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/tracks/tracks.h"
#include "platform/ui/ui.h"
#include "platform/visual/visual.h"
#include "progress/saved_progress.h"
#include "vehicle/vehicle.h"

namespace iron::app {

// Prepares the process for a run: component types are registered, the shared preferences store is
// opened, the assets folder is found and the engine is pointed at it. The store is state that
// these functions share. openSharedPrefs replaces it and writeBattleChoice commits to whichever
// store is shared at that moment, so a choice written before the opening stays behind in the
// replaced store.
void registerAllComponents() {
    registerVisualComponents();
    registerUiComponents();
    registerInputComponents();
    registerAudioComponents();
    registerAnimComponents();
    registerMinimapComponents();
    registerPhysicsComponents();
    registerTracksComponents();
    registerBattleComponents();
    registerAdsComponents();
    registerVehicleComponents();
    registerCombatComponents();
    registerMenusComponents();
}

void openSharedPrefs(const CommandContext& ctx) {
    std::filesystem::path path = resolvePrefsPath(ctx.prefsPath, ctx.getEnv);
    PrefsStore::setShared(PrefsStore::openOrInMemory(path));
    // Follows setShared, so the new store is already in place when the sound settings are applied.
    progress::applySoundSettings();
#ifdef __EMSCRIPTEN__
    tellAboutStore();
#endif
}

void writeBattleChoice(int32_t mode, int32_t level, std::optional<int32_t> vehicle) {
    // One commit, so start-up waits for the disk once.
    PrefsStore::shared().commitTogether([&] {
        progress::setMode(mode);
        progress::setLevelNo(level);
        // Tests the optional, not its number, so vehicle 0 is written like any other; without a
        // vehicle the stored one stays.
        if (vehicle) progress::setEquipped(*vehicle);
    });
}

std::string assetsFolder(CommandContext& ctx, const std::string& overrideDir) {
    std::string dir = findAssetsDir(ctx.argv0, overrideDir);
    // A path that exists but is a plain file is refused too.
    if (dir.empty() || !std::filesystem::is_directory(dir)) {
        ctx.err << "ironshift: no assets folder found"
                << (overrideDir.empty() ? "" : " at " + overrideDir)
                << "; give one with --assets DIR\n";
        return {};
    }
    return dir;
}

std::shared_ptr<SceneFiles> useSceneFiles(Engine& engine, const std::string& assets) {
    return installSceneFiles(assets, engine);
}

}  // namespace iron::app
