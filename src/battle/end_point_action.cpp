// The save zone's arrival sequence: vehicle hidden, robot shown, explosion at 3 s, the win at 7 s.
#include "battle/end_point_action.h"

#include "battle/game_manager.h"
#include "platform/core/log.h"
#include "platform/engine/errors.h"
#include "platform/engine/scene_object.h"
#include "vehicle/transformer.h"

namespace iron {

void EndPointAction::onTriggerEntry(const TriggerEntry& entry) {
    // Only the player's vehicle arrives: a stray shell or an enemy tank driving in must
    // neither hide the player nor win the battle.
    if (!entry.otherObject || !entry.otherObject->hasTag("Player")) return;
    PlayerArrived();
}

void EndPointAction::PlayerArrived() {
    // Each step goes on past a gap in the scene, so that the win still comes.
    try {
        if (Transformer* t = Transformer::instance.get())
            t->DisableTank_RobotComponent();
        else
            log::error("EndPointAction on " + object().path() +
                       ": there is no Transformer to hide the vehicle");
    } catch (const MissingReference& e) {
        log::error(e.what());
    }
    if (SceneObject* marker = object().child(0)) marker->setActive(false);
    switchObject(Robot, "Robot", true);
    switchObject(TransformationBtns, "TransformationBtns", false);
    if (GameManager* gm = GameManager::instance.get()) gm->DoneItPlay();
    startRoutine(ArrivalRoutine());
}

Routine EndPointAction::ArrivalRoutine() {
    co_await seconds(kExplosionDelay);
    switchObject(BaseExplosionEffect, "BaseExplosionEffect", true);
    co_await seconds(kCompleteDelay);
    if (GameManager* gm = GameManager::instance.get())
        gm->isGameComplete = true;
    else
        log::error("EndPointAction on " + object().path() +
                   ": there is no GameManager to win the battle");
}

void EndPointAction::switchObject(const ObjectRef& ref, const char* field, bool on) {
    if (SceneObject* o = ref.get()) {
        o->setActive(on);
        return;
    }
    log::error(MissingReference(*this, field).what());
}

void EndPointAction::describe(TypeBuilder<EndPointAction>& t) {
    t.field("Robot", &EndPointAction::Robot, FieldFlag::Required);
    t.field("BaseExplosionEffect", &EndPointAction::BaseExplosionEffect, FieldFlag::Required);
    t.field("TransformationBtns", &EndPointAction::TransformationBtns, FieldFlag::Required);
    t.method("PlayerArrived", &EndPointAction::PlayerArrived);
}

}  // namespace iron
