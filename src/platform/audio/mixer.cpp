// The mixer: sources and their sounds, and the resampling mix that an output pulls.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/assert.h"

namespace iron {

namespace {
// Stopped sounds waiting for the next render to report them; without an output nobody
// collects them, so only the latest are kept.
constexpr size_t kMaxStoppedReports = 256;
}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
    IRON_ASSERT(sampleRate > 0, "the mixer needs a positive sample rate");
    // Room for all the spare sources and stopped sounds it keeps, so that a battle's sounds
    // coming and going allocate nothing.
    spare_.reserve(kMaxSpareSources);
    stopped_.reserve(kMaxStoppedReports);
}

Mixer& Mixer::shared() {
    // Never destroyed: sources may be released by scenes torn down during process exit.
    static Mixer* mixer = new Mixer();
    return *mixer;
}

void Mixer::reset() {
    std::lock_guard lock(mutex_);
    sources_.clear();
    spare_.clear();
    stopped_.clear();
    masterVolume_ = musicVolume_ = effectsVolume_ = 1;
    musicOn_ = effectsOn_ = true;
    sampleRate_ = kDefaultSampleRate;
}

int Mixer::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

void Mixer::setSampleRate(int rate) {
    IRON_ASSERT(rate > 0, "the mixer needs a positive sample rate");
    std::lock_guard lock(mutex_);
    if (rate > 0) sampleRate_ = rate;
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::max(0.0f, volume);
}

float Mixer::musicVolume() const {
    std::lock_guard lock(mutex_);
    return musicVolume_;
}

void Mixer::setMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::effectsVolume() const {
    std::lock_guard lock(mutex_);
    return effectsVolume_;
}

void Mixer::setEffectsVolume(float volume) {
    std::lock_guard lock(mutex_);
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::musicOn() const {
    std::lock_guard lock(mutex_);
    return musicOn_;
}

void Mixer::setMusicOn(bool on) {
    std::lock_guard lock(mutex_);
    musicOn_ = on;
}

bool Mixer::effectsOn() const {
    std::lock_guard lock(mutex_);
    return effectsOn_;
}

void Mixer::setEffectsOn(bool on) {
    std::lock_guard lock(mutex_);
    effectsOn_ = on;
}

void Mixer::reportAllStopped(const Source& s) {
    if (s.hasMain) reportStopped(s.main, s.pitch, &stopped_);
    for (const Voice& v : s.oneShots) reportStopped(v, s.pitch, &stopped_);
}

Mixer::SourceId Mixer::addSource() {
    std::lock_guard lock(mutex_);
    SourceId id = nextSource_++;
    // A source gets its room for one-shots when it is made (while a scene loads), not at its
    // first shot in the middle of a battle.
    if (spare_.empty()) {
        Source fresh;
        fresh.oneShots.reserve(kMaxOneShotsPerSource);
        sources_.emplace(id, std::move(fresh));
        return id;
    }
    auto entry = std::move(spare_.back());
    spare_.pop_back();
    entry.key() = id;
    if (entry.mapped().oneShots.capacity() < kMaxOneShotsPerSource)
        entry.mapped().oneShots.reserve(kMaxOneShotsPerSource);
    sources_.insert(std::move(entry));
    return id;
}

void Mixer::removeSource(SourceId id) {
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    reportAllStopped(it->second);
    if (spare_.size() >= kMaxSpareSources) {
        sources_.erase(it);
        return;
    }
    auto entry = sources_.extract(it);
    // Back to a new source's state, keeping only the room for one-shots; the clips go now.
    auto shots = std::move(entry.mapped().oneShots);
    shots.clear();
    entry.mapped() = Source{};
    entry.mapped().oneShots = std::move(shots);
    spare_.push_back(std::move(entry));
}

void Mixer::setVolume(SourceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = sources_.find(id); it != sources_.end())
        it->second.volume = std::max(0.0f, volume);
}

void Mixer::setPitch(SourceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (auto it = sources_.find(id); it != sources_.end())
        it->second.pitch = std::clamp(pitch, 0.0f, kMaxPitch);
}

void Mixer::setLoop(SourceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (auto it = sources_.find(id); it != sources_.end()) it->second.main.loop = loop;
}

void Mixer::setMusic(SourceId id, bool music) {
    std::lock_guard lock(mutex_);
    if (auto it = sources_.find(id); it != sources_.end()) it->second.music = music;
}

void Mixer::play(SourceId id, std::shared_ptr<const AudioClip> clip, bool loop) {
    if (!clip) return;
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    Source& s = it->second;
    if (s.hasMain) reportStopped(s.main, s.pitch, &stopped_);
    s.main = Voice{std::move(clip), 0.0, 1.0f, loop, false, nextPlay_++};
    s.hasMain = true;
}

void Mixer::playOneShot(SourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) return;
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    Source& s = it->second;
    if (s.oneShots.size() >= kMaxOneShotsPerSource) {
        reportStopped(s.oneShots.front(), s.pitch, &stopped_);
        s.oneShots.erase(s.oneShots.begin());
    }
    s.oneShots.push_back(
        Voice{std::move(clip), 0.0, std::max(0.0f, volumeScale), false, true, nextPlay_++});
}

void Mixer::stop(SourceId id) {
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    if (it == sources_.end()) return;
    Source& s = it->second;
    reportAllStopped(s);
    s.hasMain = false;
    s.main = Voice{};
    s.oneShots.clear();
}

void Mixer::stopMain(SourceId id) {
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    if (it == sources_.end() || !it->second.hasMain) return;
    reportStopped(it->second.main, it->second.pitch, &stopped_);
    it->second.hasMain = false;
    it->second.main = Voice{};
}

bool Mixer::hasSource(SourceId id) const {
    std::lock_guard lock(mutex_);
    return sources_.count(id) != 0;
}

bool Mixer::isPlaying(SourceId id) const {
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    return it != sources_.end() && it->second.hasMain;
}

int Mixer::oneShotsPlaying(SourceId id) const {
    std::lock_guard lock(mutex_);
    auto it = sources_.find(id);
    return it == sources_.end() ? 0 : int(it->second.oneShots.size());
}

size_t Mixer::sourceCount() const {
    std::lock_guard lock(mutex_);
    return sources_.size();
}

void Mixer::reportStopped(const Voice& v, float pitch, std::vector<StoppedVoice>* pending) {
    if (pending->size() >= kMaxStoppedReports) pending->erase(pending->begin());
    // The clip's shared name: it is copied out only when an output asks for a report.
    pending->push_back(
        StoppedVoice{v.playId, v.clip ? v.clip->sharedName() : nullptr, pitch, v.oneShot, v.loop});
}

bool Mixer::mixVoice(Voice& v, const Source& s, float* out, int frames,
                     std::vector<VoiceReport>* report) const {
    const AudioClip& c = *v.clip;
    const int64_t n = c.frames();
    // Resampling to the output rate is folded into the step, so a 22050 Hz clip at pitch 1
    // moves half a clip frame per output frame.
    const double step = double(s.pitch) * c.sampleRate() / sampleRate_;
    const float group = s.music ? (musicOn_ ? musicVolume_ : 0) : (effectsOn_ ? effectsVolume_ : 0);
    const float gain = masterVolume_ * group * s.volume * v.volumeScale;
    const bool stereo = c.channels() == 2;
    int played = 0;
    bool ended = n == 0;
    if (!ended && step <= 0) {
        played = frames;  // pitch 0: held where it is, silent
    } else if (!ended) {
        for (int i = 0; i < frames; ++i) {
            if (v.position >= double(n)) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                v.position = std::fmod(v.position, double(n));
            }
            const int64_t i0 = int64_t(v.position);
            const float t = float(v.position - double(i0));
            // Past the last frame a loop goes on into its first; a single sound holds its last.
            const int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
            float left = c.sample(i0, 0) + (c.sample(i1, 0) - c.sample(i0, 0)) * t;
            float right = left;
            if (stereo) right = c.sample(i0, 1) + (c.sample(i1, 1) - c.sample(i0, 1)) * t;
            out[2 * i] += left * gain;
            out[2 * i + 1] += right * gain;
            v.position += step;
            ++played;
        }
        if (!ended && !v.loop && v.position >= double(n)) ended = true;
    }
    if (report)
        report->push_back(
            VoiceReport{v.playId, c.name(), s.pitch, v.oneShot, v.loop, played, ended});
    return !ended;
}

void Mixer::render(float* out, int frames, std::vector<VoiceReport>* report) {
    if (frames <= 0) return;
    std::fill(out, out + size_t(frames) * kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    if (report)
        for (const StoppedVoice& v : stopped_)
            report->push_back(VoiceReport{v.playId, v.clip ? *v.clip : std::string(), v.pitch,
                                          v.oneShot, v.loop, 0, true});
    stopped_.clear();
    for (auto& entry : sources_) {
        Source& s = entry.second;  // a named reference: lambdas may not capture structured bindings
                                   // everywhere
        if (s.hasMain && !mixVoice(s.main, s, out, frames, report)) {
            s.hasMain = false;
            s.main = Voice{};
        }
        std::erase_if(s.oneShots, [&](Voice& v) { return !mixVoice(v, s, out, frames, report); });
    }
}

void Mixer::renderInt16(int16_t* out, int frames, std::vector<VoiceReport>* report) {
    if (frames <= 0) return;
    std::vector<float> mix(size_t(frames) * kChannels);
    render(mix.data(), frames, report);
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace iron
