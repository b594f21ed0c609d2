// FadeInOutScript: flashes a full-screen image in to alpha 0.8 and out again, on game time.
//
// Bound by the designer to an interface or animation event, with the image to flash. Each
// half lasts 0.8 s of scaled time, so the flash stands still while the game is frozen.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"
#include "platform/engine/routine.h"
#include "platform/ui/image.h"

namespace iron {

class FadeInOutScript : public Component {
  public:
    /// The image is peaked at this alpha, not at 1.
    static constexpr float kPeakAlpha = 0.8f;

    /// Switches the image's object on and flashes it: alpha 0, up to 0.8, down to 0, then
    /// the object goes off again.
    void FadeInOut(Image& fadeImage);
    /// The bindable form: the image's object by path from the scene root ("/Canvas/Flash"),
    /// or by name. Warns and does nothing when there is no such object or it has no Image.
    void FadeInOutNamed(std::string fadeImage);

    /// The fading routine.
    Routine Fade(Ref<Image> fadeImage);

    static void describe(TypeBuilder<FadeInOutScript>& t);
};

}  // namespace iron
