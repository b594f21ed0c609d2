// PanelSoundCheck: a panel plays its own sound each time it is switched on, while music is on.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"

namespace iron {

class PanelSoundCheck : public Component {
  public:
    /// The sound source of the panel's own object, taken on every activation.
    Ref<AudioSource> thisSource;

    /// Plays `thisSource` when "Music" is exactly 1 (read now). A panel without a source is silent.
    void onActivate() override;

    static void describe(TypeBuilder<PanelSoundCheck>& t);
};

}  // namespace iron
