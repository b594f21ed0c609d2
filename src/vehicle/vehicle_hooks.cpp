// The hooks the battle and the combat code register on the player's vehicle.
#include "vehicle/vehicle_hooks.h"

#include <utility>

namespace iron::vehicle_hooks {

namespace {

CoinTaken& coinHook() {
    static CoinTaken hook;
    return hook;
}

ShellLaunched& shellHook() {
    static ShellLaunched hook;
    return hook;
}

}  // namespace

void setCoinTakenHook(CoinTaken hook) {
    coinHook() = std::move(hook);
}

bool takeCoin(SceneObject& coin) {
    return coinHook() && coinHook()(coin);
}

void setShellLaunchedHook(ShellLaunched hook) {
    shellHook() = std::move(hook);
}

bool shellLaunched(SceneObject& shell, float lifetime) {
    return shellHook() && shellHook()(shell, lifetime);
}

void reset() {
    coinHook() = nullptr;
    shellHook() = nullptr;
}

}  // namespace iron::vehicle_hooks
