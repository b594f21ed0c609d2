// The battle's floating pop-ups.
#include "battle/battle_pop_ups.h"

#include "battle/game_manager.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_object.h"

namespace iron {

// Writes the text and colour into the template's label before copying its canvas, so the copy
// carries them, then switches the copy on and schedules its removal; the template stays for the
// next pop-up.
void showPopUp(GameManager& gm, const std::string& text, Color colour) {
    Text& label = gm.required(gm.EnemyDamage, "EnemyDamage");
    label.setText(text);
    label.color = colour;
    SceneObject& canvas = gm.required(gm.OtherCanvas, "OtherCanvas");
    SceneObject& copy = gm.scene()->copy(canvas, canvas.position(), canvas.rotation());
    copy.setActive(true);
    gm.scene()->removeAfter(copy, kPopUpSeconds);
}

}  // namespace iron
