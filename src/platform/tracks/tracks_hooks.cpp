// The process-wide hooks of the tracked-vehicle controller.
#include "platform/tracks/tracks_hooks.h"

#include <exception>
#include <string>

#include "platform/core/log.h"

namespace iron::tracks {

namespace {

// One slot for each hook, so setting a hook replaces the one before it. The set functions fill the
// slots, and the run functions pass them through run(), which deals with empty slots and
// exceptions.
struct Hooks {
    PlayerFiredHook playerFired;
    TriggerHook trigger;
    AudioHook audio;
};

// Built on first use, so a hook can be set even during static initialisation.
Hooks& hooks() {
    static Hooks h;
    return h;
}

template <class Hook, class... Args>
void run(const Hook& hook, const char* name, Args&... args) {
    // Calling an empty std::function would throw, so an unset hook is simply skipped.
    if (!hook) return;
    try {
        hook(args...);
    } catch (const std::exception& e) {
        log::error(std::string("tracks ") + name + " hook: " + e.what());
    }
}

}  // namespace

void setPlayerFiredHook(PlayerFiredHook hook) {
    hooks().playerFired = std::move(hook);
}
void setTriggerHook(TriggerHook hook) {
    hooks().trigger = std::move(hook);
}
void setAudioHook(AudioHook hook) {
    hooks().audio = std::move(hook);
}
void resetHooks() {
    // Assigning a fresh struct also clears slots added to it later.
    hooks() = Hooks{};
}

void runPlayerFiredHook(TankGun& gun) {
    run(hooks().playerFired, "player fired", gun);
}
void runTriggerHook(TrackDrive& vehicle, const TriggerEntry& entry) {
    run(hooks().trigger, "trigger", vehicle, entry);
}
void runAudioHook(TankAudio& audio) {
    run(hooks().audio, "audio", audio);
}

}  // namespace iron::tracks
