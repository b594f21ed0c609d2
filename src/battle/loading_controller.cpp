// The loading screen: a background load held back at 90 % until the player presses continue.
#include "battle/loading_controller.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace iron {

void LoadingController::onActivate() {
    instance = this;
    IRON_REQUIRED(StartToContinueBtn).setActive(false);
}

void LoadingController::LoadLevel(std::string SceneName) {
    IRON_REQUIRED(LoadingImage).setActive(true);
    operatios = engine().scenes().loadInBackground(SceneName);
    operatios->setAllowActivation(false);
    startRoutine(LoadAsync());
}

Routine LoadingController::LoadAsync() {
    const std::shared_ptr<SceneLoad> load = operatios;
    bool firstStep = true;
    for (;;) {
        // One reading a step: the worker moves the progress on meanwhile, and the bar must
        // show the value that was tested.
        const float progress = load->progress();
        if (load->failed()) {
            log::error("LoadingController: the scene \"" + load->sceneName() +
                       "\" could not be loaded; staying here");
            IRON_REQUIRED(LoadingImage).setActive(false);
            co_return;
        }
        // The 90 % test waits for the second step: even a scene built within a frame shows
        // the bar once before the continue button comes up.
        if (!firstStep && progress >= 0.9f) {
            IRON_REQUIRED(StartToContinueBtn).setActive(true);
            IRON_REQUIRED(ProgressSlider).setValue(100);
            co_return;
        }
        firstStep = false;
        if (load->isDone()) co_return;
        IRON_REQUIRED(ProgressSlider).setValue(progress * 100);
        co_await nextFrame();
    }
}

void LoadingController::LoadNext() {
    if (!operatios) {
        log::warning("LoadingController.LoadNext on " + object().path() + ": nothing is loading");
        return;
    }
    operatios->setAllowActivation(true);
}

void LoadingController::describe(TypeBuilder<LoadingController>& t) {
    t.field("LoadingImage", &LoadingController::LoadingImage, FieldFlag::Required);
    t.field("StartToContinueBtn", &LoadingController::StartToContinueBtn, FieldFlag::Required);
    t.field("ProgressSlider", &LoadingController::ProgressSlider, FieldFlag::Required);
    t.method("LoadLevel", &LoadingController::LoadLevel);
    t.method("LoadNext", &LoadingController::LoadNext);
}

}  // namespace iron
