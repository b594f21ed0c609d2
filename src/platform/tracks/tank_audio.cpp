// TankAudio: making the audio root once, and the sound levels from the drive.
#include "platform/tracks/tank_audio.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine/scene_object.h"
#include "platform/tracks/track_drive.h"
#include "platform/tracks/tracks_hooks.h"

namespace iron {

void TankAudio::onActivate() {
    enginePitch_ = idlePitch;
    // Made once and kept: the battle switches the root off and on by itself.
    if (audioRoot()) return;
    SceneObject& root = object().createChild(kRootName);
    startLoop(&root.createChild("Engine"), engineClip, engineVolume);
    startLoop(&root.createChild("Tracks"), trackClip, 0);
    tracks::runAudioHook(*this);
}

void TankAudio::startLoop(SceneObject* on, const Media<AudioClip>& clip, float volume) {
    if (!clip) return;
    auto& source = on->add<AudioSource>();
    source.setClip(clip);
    source.setLoop(true);
    source.setVolume(volume);
    // Switching "All Audio Sources" back on (after a pause) starts the loop again.
    source.playOnActivate = true;
    source.play();
}

void TankAudio::findParts() {
    drive_ = object().get<TrackDrive>();
    SceneObject* e = engineSound();
    SceneObject* t = trackSound();
    engineSource_ = e ? e->get<AudioSource>() : nullptr;
    trackSource_ = t ? t->get<AudioSource>() : nullptr;
}

void TankAudio::onFrame() {
    if (watch_.stale(scene())) findParts();
    TrackDrive* drive = drive_;
    if (!drive || !drive->isActive()) {
        enginePitch_ = idlePitch;
        trackVolume_ = 0;
        return;
    }
    float load = std::fabs(math::clamp(drive->throttle, -1.0f, 1.0f));
    enginePitch_ = idlePitch + (fullPitch - idlePitch) * load;
    float top = drive->topSpeed > 0 ? drive->topSpeed : 1;
    trackVolume_ = math::clamp01(std::fabs(drive->forwardSpeed()) / top);
    if (engineSource_) engineSource_->setPitch(enginePitch_);
    if (trackSource_) trackSource_->setVolume(trackVolume_ * trackVolumeScale);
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
