// RunPacer: the waits at the start of each input step.
#include "bot/run_pacer.h"

#include <chrono>
#include <thread>

#include "battle/loading_controller.h"

namespace iron {

RunPacer::RunPacer(std::shared_ptr<FrameClockAds> ads) : ads_(std::move(ads)) {
    if (ads_) ads_->install();
}

void RunPacer::poll(InputContext& input) {
    if (problem_.empty()) waitForLoad();
    if (ads_) ads_->tick();
    (void)input;
}

bool RunPacer::waitForLoad() {
    LoadingController* loading = LoadingController::instance.get();
    const std::shared_ptr<SceneLoad> load = loading ? loading->operatios : nullptr;
    if (!load) return true;
    // Without worker threads the build waits for the frame loop: it is done here instead, at
    // the same point of the run as the wait below would end.
    load->buildNowIfWaiting();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!load->failed() && !load->isDone() && load->progress() < 0.9f) {
        if (std::chrono::steady_clock::now() > giveUp) {
            problem_ = "the scene \"" + load->sceneName() + "\" took more than two minutes to load";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (load->failed()) {
        problem_ = "the scene \"" + load->sceneName() + "\" could not be loaded";
        return false;
    }
    return true;
}

}  // namespace iron
