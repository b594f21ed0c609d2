// The full-screen flash: in to 0.8 and out again over 0.8 s of game time each way.
#include "battle/fade_in_out_script.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace iron {

void FadeInOutScript::FadeInOut(Image& fadeImage) {
    // Switched on before the routine starts, so a script sitting on the image's own object
    // can flash it from off.
    fadeImage.object().setActive(true);
    startRoutine(Fade(Ref<Image>(fadeImage)));
}

void FadeInOutScript::FadeInOutNamed(std::string fadeImage) {
    SceneObject* target = nullptr;
    if (Scene* s = scene()) {
        if (!fadeImage.empty() && fadeImage.front() == '/') {
            target = s->findPath(fadeImage);
        } else {
            s->forEachObject([&](SceneObject& o) {
                if (!target && o.name() == fadeImage) target = &o;
            });
        }
    }
    Image* image = target ? target->get<Image>() : nullptr;
    if (!image) {
        log::warning("FadeInOutScript.FadeInOut on " + object().path() + ": no image at \"" +
                     fadeImage + "\"");
        return;
    }
    FadeInOut(*image);
}

Routine FadeInOutScript::Fade(Ref<Image> fadeImage) {
    if (!fadeImage) co_return;
    const Color colour = fadeImage->color;
    fadeImage->color = colour.withAlpha(0);
    co_await nextFrame();

    float a = 0;
    for (;;) {
        if (!fadeImage) co_return;
        a += frameTime().frameStep();
        if (a > kPeakAlpha) break;
        fadeImage->color = colour.withAlpha(a);
        co_await nextFrame();
    }
    fadeImage->color = colour.withAlpha(kPeakAlpha);

    float b = kPeakAlpha;
    for (;;) {
        if (!fadeImage) co_return;
        b -= frameTime().frameStep();
        if (b <= 0) break;
        fadeImage->color = colour.withAlpha(b);
        co_await nextFrame();
    }
    fadeImage->color = colour.withAlpha(0);
    fadeImage->object().setActive(false);
}

void FadeInOutScript::describe(TypeBuilder<FadeInOutScript>& t) {
    t.method("FadeInOut", &FadeInOutScript::FadeInOutNamed);
}

}  // namespace iron
