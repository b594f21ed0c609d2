// Registration of the audio component and of the loader for "audio" media.
#include "platform/audio/audio.h"

#include "platform/engine/registry.h"

namespace iron {

// Makes AudioSource known to the registry by name, with its fields and methods, and ties the
// "audio" media kind to the WAV reader.
void registerAudioComponents() {
    registry().add<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
        t.field("clip", &AudioSource::clip);
        t.field("volume", &AudioSource::volume);
        t.field("pitch", &AudioSource::pitch);
        t.field("loop", &AudioSource::loop);
        t.field("playOnActivate", &AudioSource::playOnActivate);
        t.field("music", &AudioSource::music);
        t.method("Play", &AudioSource::play);
        t.method("Stop", &AudioSource::stop);
    });
    registry().setMediaLoader(
        AudioClip::kMediaKind,
        [](const std::string& path, std::string* error) -> std::shared_ptr<const void> {
            // The clip is handed back as an untyped pointer, so the kind is what tells its users
            // the type.
            return loadWavFile(path, error);
        });
}

}  // namespace iron
