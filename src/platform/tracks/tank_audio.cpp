// TankAudio: making the audio root once, and the sound levels from the drive.
#include "platform/tracks/tank_audio.h"

#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/tracks/track_drive.h"
#include "platform/tracks/tracks_hooks.h"

namespace iron {

void TankAudio::onActivate() {
    enginePitch_ = idlePitch;
    // Made once and kept: the battle switches the root off and on by itself.
    if (audioRoot()) return;
    SceneObject& root = object().createChild(kRootName);
    root.createChild("Engine");
    root.createChild("Tracks");
    tracks::runAudioHook(*this);
}

void TankAudio::onFrame() {
    TrackDrive* drive = object().get<TrackDrive>();
    if (!drive || !drive->isActive()) {
        enginePitch_ = idlePitch;
        trackVolume_ = 0;
        return;
    }
    float load = std::fabs(math::clamp(drive->throttle, -1.0f, 1.0f));
    enginePitch_ = idlePitch + (fullPitch - idlePitch) * load;
    float top = drive->topSpeed > 0 ? drive->topSpeed : 1;
    trackVolume_ = math::clamp01(std::fabs(drive->forwardSpeed()) / top);
}

SceneObject* TankAudio::audioRoot() const {
    return object().findChild(kRootName);
}

SceneObject* TankAudio::engineSound() const {
    SceneObject* root = audioRoot();
    return root ? root->findChild("Engine") : nullptr;
}

SceneObject* TankAudio::trackSound() const {
    SceneObject* root = audioRoot();
    return root ? root->findChild("Tracks") : nullptr;
}

}  // namespace iron
