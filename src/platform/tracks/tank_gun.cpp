// TankGun: firing with its reload and ammunition checks, the player hook and shell clean-up.
#include "platform/tracks/tank_gun.h"

#include "platform/core/log.h"
#include "platform/core/scratch.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/tracks/track_drive.h"
#include "platform/tracks/tracks_hooks.h"

namespace iron {

namespace {
// Names the component type and its object's path, so a log line points to the exact gun or
// ammunition kind in the scene.
std::string where(const Component& c) {
    return c.typeName() + " on " + c.object().path();
}
// Reload times are kept on the game clock, the same one for setting and testing `readyAt_`.
double now() {
    return frameTime().gameClock();
}
// How far a gun without ammunition kinds is taken to reach, for its aim mark.
constexpr float kNoKindReach = 200;
// The shell's and the hull's colliders, kept from shot to shot.
ScratchLists<Collider*> gPartLists;
}  // namespace

void TankGun::onActivate() {
    // A list that already has entries is kept as it is, so switching the gun off and on again does
    // not add the same kinds twice.
    if (!ammunition.empty()) return;
    for (const auto& c : object().components())
        if (auto* kind = dynamic_cast<TankAmmunition*>(c.get()); kind && !kind->isRemoved())
            ammunition.emplace_back(kind);
}

void TankGun::onFirstFrame() {
    if (ammunition.empty()) {
        log::error(where(*this) + " has no ammunition: give it TankAmmunition kinds");
    } else if (currentAmmunition < 0 || size_t(currentAmmunition) >= ammunition.size()) {
        log::error(where(*this) + ": ammunition kind " + std::to_string(currentAmmunition) +
                   " does not exist (it has " + std::to_string(ammunition.size()) + "); using 0");
        // Falling back to the first kind keeps the gun usable: with 3 kinds, an index of 5 is
        // reported and becomes 0.
        currentAmmunition = 0;
    }
}

TankAmmunition* TankGun::current() const {
    // The index is a public field that other code can write, so it is checked at each call. The
    // sign test comes first because a negative number cast to size_t would turn into a huge one.
    // Callers must handle null.
    if (currentAmmunition < 0 || size_t(currentAmmunition) >= ammunition.size()) return nullptr;
    return ammunition[size_t(currentAmmunition)].get();
}

SceneObject* TankGun::vehicle() const {
    // The search starts at the gun's own object, so a drive sitting beside the gun counts as well.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (o->get<TrackDrive>()) return o;
    return &object();
}

bool TankGun::isReloading() const {
    // The comparison is strict: a gun fired at 10 s with a reload time of 2 is free again at
    // exactly 12 s, and at 11.5 s reloadRemaining() gives 0.5.
    return now() < readyAt_;
}

float TankGun::reloadRemaining() const {
    return isReloading() ? float(readyAt_ - now()) : 0.0f;
}

int32_t TankGun::roundsLeft() const {
    TankAmmunition* kind = current();
    return kind ? kind->count : 0;
}

bool TankGun::fire() {
    if (!isActive() || isReloading()) return false;
    TankAmmunition* kind = current();
    // Only a count of exactly 0 means empty; -1 passes here and is left alone by the decrement
    // below, so it never runs out.
    if (!kind || kind->count == 0) return false;
    const SceneObject* shellTemplate = kind->shell.get();
    if (!shellTemplate || !shellTemplate->get<Body>()) {
        log::error(where(*kind) + ": the shell must be a template with a Body; nothing is fired");
        return false;
    }
    SceneObject& gun = IRON_REQUIRED(mainGun);
    SceneObject& from = muzzle ? *muzzle.get() : gun;
    SceneObject* owner = vehicle();
    // The hook still sees the state before the shot: isReloading() is false and roundsLeft()
    // includes this round. The kind and muzzle are already chosen, so a hook that changes the
    // ammunition does not alter this shell.
    if (owner->hasTag("Player")) tracks::runPlayerFiredHook(*this);

    if (kind->count > 0) --kind->count;
    readyAt_ = now() + kind->reloadTime;
    // Read once, so the shell's rotation and its flight direction agree.
    Quat aim = from.rotation();
    SceneObject& shell = scene()->copy(*shellTemplate, from.position(), aim);
    shell.setActive(true);
    // The shell leaves through the barrel, not into the firing tank's own hull.
    auto shellParts = gPartLists.take();
    auto hullParts = gPartLists.take();
    shell.getAllInChildren(*shellParts);
    owner->getAllInChildren(*hullParts);
    // Each shell collider is paired with each hull collider, so 2 on the shell and 5 on the hull
    // make 10 pairs. This comes before the shell is given its speed.
    for (Collider* a : shellParts)
        for (Collider* b : hullParts) physics::ignoreCollision(*a, *b);
    shell.get<Body>()->setVelocity(aim.forward() * kind->speed);
    scene()->removeAfter(shell, kind->shellLifetime);
    lastShell_ = shell;
    return true;
}

float TankGun::aimReach() const {
    // With the default speed of 150 and lifetime of 5 the reach is 750 units.
    const TankAmmunition* kind = current();
    return kind ? kind->speed * kind->shellLifetime : kNoKindReach;
}

bool TankGun::aimPoint(Vec3& point, RayHit& hit) const {
    const SceneObject* gun = mainGun.get();
    if (!gun) return false;
    const SceneObject& from = muzzle ? *muzzle.get() : *gun;
    const float reach = aimReach();
    const Vec3 origin = from.position(), ahead = from.forward();
    RayOptions options;
    // Leaving out the firing vehicle matches fire(), whose shells pass through their own hull;
    // otherwise the ray could stop on the barrel.
    options.ignore = vehicle();
    if (physics::rayCast(*scene(), origin, ahead, reach, hit, options)) {
        point = hit.point;
        return true;
    }
    point = origin + ahead * reach;
    return false;
}

void TankGun::changeAmmunition() {
    // With a single kind there is nothing to change to, and the reload is left untouched.
    if (ammunition.size() < 2) return;
    // The remainder wraps the index: with 3 kinds, 0 goes to 1, 1 to 2, and 2 back to 0.
    selectAmmunition(int32_t((size_t(currentAmmunition) + 1) % ammunition.size()));
}

void TankGun::selectAmmunition(int32_t index) {
    if (index < 0 || size_t(index) >= ammunition.size()) {
        log::error(where(*this) + ": there is no ammunition kind " + std::to_string(index) +
                   " (it has " + std::to_string(ammunition.size()) + ")");
        return;
    }
    // Choosing the kind already loaded must not start its reload again.
    if (index == currentAmmunition) return;
    currentAmmunition = index;
    // The new time replaces whatever was left of the old reload: with 0.5 s to go, changing to a
    // kind that takes 2 s means waiting the full 2 s.
    if (TankAmmunition* kind = current()) readyAt_ = now() + kind->reloadTime;
}

}  // namespace iron
