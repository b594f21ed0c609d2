// AudioSource: starting, stopping and adjusting the object's sounds in the shared mixer.
#include "platform/audio/audio_source.h"

#include "platform/engine/scene_object.h"

namespace iron {

AudioSource::~AudioSource() {
    if (id_) Mixer::shared().removeSource(id_);
}

void AudioSource::onActivate() {
    if (playOnActivate && !isPlaying()) play();
}

void AudioSource::onDeactivate() {
    stop();
}

void AudioSource::onLateFrame() {
    // Picks up fields that game code wrote directly this frame.
    if (id_ &&
        (pitch != sentPitch_ || volume != sentVolume_ || loop != sentLoop_ || music != sentMusic_))
        pushSettings();
}

bool AudioSource::canSound() const {
    // The object, not the component's own activation, decides: a sibling's onActivate may
    // play this source before this source's own onActivate has run.
    return enabled() && !isRemoved() && object().isActive();
}

Mixer::SourceId AudioSource::ensureSource() {
    Mixer& m = Mixer::shared();
    if (!id_ || !m.hasSource(id_)) {
        id_ = m.addSource();
        pushSettings();
    }
    return id_;
}

void AudioSource::pushSettings() {
    Mixer& m = Mixer::shared();
    m.setPitch(id_, pitch);
    m.setVolume(id_, volume);
    m.setLoop(id_, loop);
    m.setMusic(id_, music);
    sentMusic_ = music;
    sentPitch_ = pitch;
    sentVolume_ = volume;
    sentLoop_ = loop;
}

void AudioSource::play() {
    if (!clip || !canSound()) return;
    ensureSource();
    pushSettings();
    Mixer::shared().play(id_, clip.sharedTyped(), loop);
}

void AudioSource::stop() {
    if (id_) Mixer::shared().stop(id_);
}

void AudioSource::playOneShot(const Media<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !canSound()) return;
    ensureSource();
    if (pitch != sentPitch_ || volume != sentVolume_) pushSettings();
    Mixer::shared().playOneShot(id_, oneShot.sharedTyped(), volumeScale);
}

bool AudioSource::isPlaying() const {
    return id_ && Mixer::shared().isPlaying(id_);
}

void AudioSource::setClip(const Media<AudioClip>& c) {
    if (c.get() != clip.get() && id_) {
        // Only the main clip goes; one-shots already under way finish.
        Mixer::shared().stopMain(id_);
    }
    clip = c;
}

void AudioSource::setPitch(float p) {
    pitch = p;
    if (id_ && !settingsSent()) pushSettings();
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (id_ && !settingsSent()) pushSettings();
}

void AudioSource::setLoop(bool on) {
    loop = on;
    if (id_ && !settingsSent()) pushSettings();
}

}  // namespace iron
