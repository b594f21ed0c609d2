// LoadingController: the loading screen between the menu and a battle, held back until "continue".
//
// One in the "MainMenuNew" scene, reached through `LoadingController::instance`. The menu's
// level "select" calls `LoadLevel("GamePlay")`; the continue button is bound to `LoadNext()`.
// The scene is built on the engine's background loader; the routine polls it once a frame.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/slider.h"

namespace iron {

class LoadingController : public Component {
  public:
    // ---- designer fields, in declared order
    /// The full-screen loading panel; switched off in the scene.
    ObjectRef LoadingImage;
    /// The continue button, shown once the scene is ready; its press calls `LoadNext()`.
    ObjectRef StartToContinueBtn;
    /// The progress bar, range 0 to 100.
    Ref<Slider> ProgressSlider;
    /// The load in progress (none before `LoadLevel`).
    std::shared_ptr<SceneLoad> operatios;
    /// Set on activation; reads empty once the menu scene is gone.
    static inline Ref<LoadingController> instance;

    /// Sets `instance`, hides the continue button.
    void onActivate() override;

    /// Shows the loading panel and starts loading `SceneName` in the background, held back
    /// once built: the bar climbs to 90, then jumps to 100 as the continue button appears.
    void LoadLevel(std::string SceneName);
    /// Lets the loaded scene replace this one (at the start of the next frame).
    void LoadNext();

    /// The loading routine.
    Routine LoadAsync();

    static void describe(TypeBuilder<LoadingController>& t);
};

}  // namespace iron
