// Registration of the animation components and the graph loader.
#include "platform/anim/anim.h"
#include "platform/engine/registry.h"

namespace iron {

// Ties the three animation components to the names they are looked up by, listing the fields and
// methods reachable through the registry, and installs the loader for graph files. Members left
// out here, such as the controller's parameter setters, are reachable from C++ only.
void registerAnimComponents() {
    registry().add<AnimationController>("AnimationController",
                                        [](TypeBuilder<AnimationController>& t) {
                                            t.field("graph", &AnimationController::graph);
                                            t.method("play", &AnimationController::play);
                                        });
    registry().add<AnimationPlayer>("AnimationPlayer", [](TypeBuilder<AnimationPlayer>& t) {
        t.field("clips", &AnimationPlayer::clips);
        t.field("clipLengths", &AnimationPlayer::clipLengths);
        t.field("clipsPlayedOnce", &AnimationPlayer::clipsPlayedOnce);
        t.field("playOnActivate", &AnimationPlayer::playOnActivate);
        t.method("play", &AnimationPlayer::play);
        t.method("stop", &AnimationPlayer::stop);
    });
    registry().add<LimbSwing>("LimbSwing", [](TypeBuilder<LimbSwing>& t) {
        t.field("amplitude", &LimbSwing::amplitude);
        t.field("cyclesPerSecond", &LimbSwing::cyclesPerSecond);
        t.field("phase", &LimbSwing::phase);
        t.field("axis", &LimbSwing::axis);
        t.field("floatParameter", &LimbSwing::floatParameter);
        t.field("clip", &LimbSwing::clip);
    });
    // The registry holds media without its type, so the graph goes in as a pointer to const void.
    // The cast shares ownership, and a graph that failed to load stays null, with the loader's
    // message in error.
    registry().setMediaLoader(
        AnimationGraph::kMediaKind, [](const std::string& path, std::string* error) {
            return std::static_pointer_cast<const void>(loadAnimationGraph(path, error));
        });
}

}  // namespace iron
