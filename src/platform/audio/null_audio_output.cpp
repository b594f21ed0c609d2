// The null output: pulls frames from the mixer on the main thread and keeps a record of them.
#include "platform/audio/null_audio_output.h"

#include <cmath>

namespace iron {

NullAudioOutput::~NullAudioOutput() {
    stop();
}

bool NullAudioOutput::start(Mixer& mixer, std::string*) {
    mixer_ = &mixer;
    mixer.setSampleRate(sampleRate_);
    return true;
}

void NullAudioOutput::stop() {
    unfollow();
    mixer_ = nullptr;
}

void NullAudioOutput::unfollow() {
    // The engine may have gone first; its poster says whether the pointer is still good.
    if (hook_ && engineAlive_.alive()) engine_->removePhaseHook(hook_);
    hook_ = 0;
    engine_ = nullptr;
}

void NullAudioOutput::pull(int frames) {
    if (!mixer_ || frames <= 0) return;
    block_.resize(size_t(frames) * Mixer::kChannels);
    reports_.clear();
    mixer_->render(block_.data(), frames, &reports_);
    framesPulled_ += frames;
    for (const VoiceReport& r : reports_) record(r);
}

void NullAudioOutput::advance(double seconds) {
    if (seconds <= 0) return;
    double exact = seconds * sampleRate_ + carry_;
    double whole = std::floor(exact);
    carry_ = exact - whole;
    pull(int(whole));
}

void NullAudioOutput::followFrames(Engine& engine) {
    unfollow();
    engine_ = &engine;
    engineAlive_ = engine.poster();
    hook_ =
        engine.addPhaseHook(FramePhase::Draw, [this] { advance(engine_->time().realFrameStep()); });
}

std::vector<PlayedSound> NullAudioOutput::playedClip(const std::string& clip) const {
    std::vector<PlayedSound> out;
    for (const PlayedSound& p : played_)
        if (p.clip == clip) out.push_back(p);
    return out;
}

void NullAudioOutput::record(const VoiceReport& r) {
    // Newest entries are at the back, and a sound reports in every block it plays.
    for (auto it = played_.rbegin(); it != played_.rend(); ++it) {
        if (it->playId != r.playId) continue;
        it->pitch = r.pitch;
        it->frames += r.frames;
        it->ended = it->ended || r.ended;
        return;
    }
    if (played_.size() >= kMaxRecord) played_.pop_front();
    played_.push_back(
        PlayedSound{r.playId, r.clip, r.oneShot, r.loop, r.pitch, r.pitch, r.frames, r.ended});
}

}  // namespace iron
