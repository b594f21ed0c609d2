// AnimationController: named bool, float and int parameters that drive a model's animation states.
//
// Game code sets parameters ("IsIdle", "SpeedMultiplier", "IsFire") from any callback; each
// late frame tick the controller advances its state by the scaled frame step and takes the
// first transition of its graph whose conditions hold, so drawing always sees the state
// that this frame's parameters lead to. Without a graph it is a plain set of parameters, each
// made by its first set. With a graph, only the graph's parameters exist.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/anim/animation_graph.h"
#include "platform/core/block_pool.h"
#include "platform/engine/component.h"
#include "platform/engine/values.h"

namespace iron {

class AnimationController : public Component {
  public:
    Media<AnimationGraph> graph;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInt(std::string_view name, int value);
    int getInt(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    /// The state drawing shows; empty without a graph.
    const std::string& currentState() const;
    /// Its clip; empty without a graph.
    const std::string& currentClip() const;
    /// Seconds the state has played, its speed included.
    float stateTime() const;
    /// Fraction of the state's length played: wraps for a looping state, stops at 1 otherwise.
    float normalizedTime() const;
    /// Jumps to a state of the graph now, from its start; an error line when there is none.
    void play(const std::string& state);

    void onLateFrame() override;

  private:
    struct Value {
        AnimationGraph::ParamType type;
        float v;
    };
    void sync() const;
    Value* slot(std::string_view name, AnimationGraph::ParamType type, bool forWrite) const;
    bool holds(const AnimationGraph::Condition& c) const;
    void complain(std::string_view name, const std::string& message) const;

    // The graph's parameters and the current state are set up lazily, the first time the
    // controller is used after its graph was set, so a graph given after creation works too.
    mutable const AnimationGraph* synced_ = nullptr;
    // In the block pool: a controller first switched on mid-battle (the robot's) builds it then.
    using Params = std::map<std::string, Value, std::less<>,
                            BlockAllocator<std::pair<const std::string, Value>>>;
    mutable Params params_;
    mutable const AnimationGraph::State* state_ = nullptr;
    mutable float time_ = 0;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace iron
