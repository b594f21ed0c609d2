// PanelReveal: holding a panel's drawing clear, then fading it in, in real time.
#include "battle/panel_reveal.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace iron {

// Scales the alpha of images and texts by one share from 0 to 1. Activation records the alphas,
// late frames raise the share, and deactivation restores the recorded values, because the next
// activation reads them afresh.
void PanelReveal::collect(const SceneObject& from) {
    std::vector<Image*> images;
    std::vector<Text*> texts;
    from.getAllInChildren(images, true);
    from.getAllInChildren(texts, true);
    for (Image* i : images) images_.emplace_back(Ref<Image>(i), i->color.a);
    for (Text* t : texts) texts_.emplace_back(Ref<Text>(t), t->color.a);
}

void PanelReveal::onActivate() {
    images_.clear();
    texts_.clear();
    collect(object());
    for (const ObjectRef& other : together)
        if (const SceneObject* o = other.get()) collect(*o);
    elapsed_ = 0;
    // With no delay the share starts at 1, so onLateFrame returns at once and fadeSeconds has no
    // effect.
    apply(delaySeconds > 0 ? 0 : 1);
}

void PanelReveal::onDeactivate() {
    // Switched off part-way: the panel keeps its own colours for the next time.
    apply(1);
}

void PanelReveal::onLateFrame() {
    if (shown_ >= 1) return;
    elapsed_ += frameTime().realFrameStep();
    const float into = elapsed_ - delaySeconds;
    // With the defaults, 1.7 s elapsed gives 0.2 / 0.4, a share of 0.5; a zero fade jumps to 1
    // instead of dividing.
    apply(into < 0 ? 0 : (fadeSeconds > 0 ? std::min(1.0f, into / fadeSeconds) : 1));
}

void PanelReveal::apply(float share) {
    shown_ = share;
    // Multiplies the recorded alpha, not the current one, so repeated calls don't compound.
    for (auto& [image, alpha] : images_)
        if (Image* i = image.get()) i->color.a = alpha * share;
    for (auto& [text, alpha] : texts_)
        if (Text* t = text.get()) t->color.a = alpha * share;
}

void PanelReveal::describe(TypeBuilder<PanelReveal>& t) {
    t.field("delaySeconds", &PanelReveal::delaySeconds);
    t.field("fadeSeconds", &PanelReveal::fadeSeconds);
    t.field("together", &PanelReveal::together);
}

}  // namespace iron
