// A panel's own sound, played as the panel comes up while music is on.
#include "battle/panel_sound_check.h"

#include "platform/engine/scene_object.h"
#include "progress/saved_progress.h"

namespace iron {

void PanelSoundCheck::onActivate() {
    thisSource = object().get<AudioSource>();
    if (thisSource && progress::musicOn()) thisSource->play();
}

void PanelSoundCheck::describe(TypeBuilder<PanelSoundCheck>&) {}

}  // namespace iron
