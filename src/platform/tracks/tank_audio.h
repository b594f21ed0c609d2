// TankAudio: a vehicle's audio root "All Audio Sources" with its engine and track sounds.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/structure_watch.h"
#include "platform/engine/values.h"

namespace iron {

class AudioSource;
class TrackDrive;

/// On the vehicle's root. When the vehicle is switched on for the first time it makes the
/// child "All Audio Sources" (the battle finds it by name and switches it off to silence the
/// vehicle) holding "Engine" and "Tracks", the objects the engine and track sounds play on;
/// then the audio hook runs so the sounds can be added. Every frame it works out how the
/// sounds should go from the drive: engine pitch from the throttle, track volume from the
/// speed.
class TankAudio : public Component {
  public:
    static constexpr const char* kRootName = "All Audio Sources";

    /// Engine pitch at rest and at full throttle.
    float idlePitch = 0.8f;
    float fullPitch = 1.6f;
    /// The looping engine and track sounds, played on "Engine" and "Tracks" when set.
    Media<AudioClip> engineClip;
    Media<AudioClip> trackClip;
    /// Track volume at top speed; the engine plays at `engineVolume` whatever the speed.
    float trackVolumeScale = 0.8f;
    float engineVolume = 0.6f;

    void onActivate() override;
    void onFrame() override;

    SceneObject* audioRoot() const;
    SceneObject* engineSound() const;
    SceneObject* trackSound() const;
    float enginePitch() const { return enginePitch_; }
    /// 0 standing still to 1 at top speed.
    float trackVolume() const { return trackVolume_; }

  private:
    AudioSource* engineSource_ = nullptr;
    AudioSource* trackSource_ = nullptr;
    TrackDrive* drive_ = nullptr;
    // The drive and the two sources, looked up again only when the scene's structure changed.
    StructureWatch watch_;
    void findParts();
    void startLoop(SceneObject* on, const Media<AudioClip>& clip, float volume);
    float enginePitch_ = 0;
    float trackVolume_ = 0;
};

}  // namespace iron
