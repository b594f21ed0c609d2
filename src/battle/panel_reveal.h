// PanelReveal: a panel that waits a moment before it shows, so the player sees what ended the
// battle.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/registry.h"

namespace iron {

class Image;
class Text;

/// On a panel. Each time the panel is switched on, its images and texts are held clear for
/// `delaySeconds`, then brought back to their own colours over `fadeSeconds`, both in real
/// time (the game is frozen behind an end panel). Only the drawing waits: the panel is on,
/// and its buttons and its blocking of presses work from the first frame.
class PanelReveal : public Component {
  public:
    float delaySeconds = 1.5f;
    float fadeSeconds = 0.4f;
    /// Objects shown with the panel that wait with it (the reward block).
    std::vector<ObjectRef> together;

    void onActivate() override;
    void onDeactivate() override;
    void onLateFrame() override;

    /// 0 while held clear, 1 once fully shown.
    float shown() const { return shown_; }

    static void describe(TypeBuilder<PanelReveal>& t);

  private:
    void collect(const SceneObject& from);
    void apply(float share);

    float elapsed_ = 0;
    float shown_ = 1;
    // Each image and text with the alpha the designer gave it.
    std::vector<std::pair<Ref<Image>, float>> images_;
    std::vector<std::pair<Ref<Text>, float>> texts_;
};

}  // namespace iron
