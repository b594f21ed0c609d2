// A panel's own sound, played as the panel comes up while music is on.
#include "battle/panel_sound_check.h"

#include "platform/engine/scene_object.h"
#include "platform/prefs/prefs.h"

namespace iron {

void PanelSoundCheck::onActivate() {
    thisSource = object().get<AudioSource>();
    if (thisSource && PrefsStore::shared().read("Music", 1) == 1) thisSource->play();
}

void PanelSoundCheck::describe(TypeBuilder<PanelSoundCheck>&) {}

}  // namespace iron
