// AnimationController: parameters, their checks, and the state machine's step.
#include "platform/anim/animation_controller.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {
// Keeps a set of typed parameters and steps a state machine over them once per late frame. Public
// calls that depend on the graph first go through a sync step, which rebuilds parameters and state
// when the graph pointer has changed. Setters and getters share one checked lookup, and the late
// frame advances time, then takes at most one transition. This empty string is what the name
// getters return by reference when there is no state.
const std::string kEmpty;

const char* paramTypeName(AnimationGraph::ParamType t) {
    switch (t) {
        case AnimationGraph::ParamType::Bool:
            return "bool";
        case AnimationGraph::ParamType::Float:
            return "float";
        case AnimationGraph::ParamType::Int:
            return "int";
    }
    return "?";
}
}  // namespace

// Const because getters call it too, hence the mutable members. With a new graph, a bool set to
// true earlier survives if the graph declares that name as a bool, takes the graph's default if it
// is declared as a float, and is dropped if undeclared. Losing the graph clears the state but
// keeps the parameters.
void AnimationController::sync() const {
    const AnimationGraph* g = graph.get();
    if (g == synced_) return;
    synced_ = g;
    state_ = nullptr;
    time_ = 0;
    if (!g) return;
    Params fresh;
    for (const auto& p : g->parameters) {
        // Values set before the graph came keep, when the graph has them with that type.
        auto old = params_.find(p.name);
        bool keep = old != params_.end() && old->second.type == p.type;
        fresh[p.name] = keep ? old->second : Value{p.type, p.defaultValue};
    }
    params_ = std::move(fresh);
    state_ = g->state(g->entry);
}

void AnimationController::complain(std::string_view name, const std::string& message) const {
    // One line per name for the controller's lifetime, since game code may repeat the same call
    // every frame. The name alone is the key, whatever the message.
    if (!reported_.insert(std::string(name)).second) return;
    std::string where = object().path();
    log::error("AnimationController on " + where + ": " + message);
}

// Null means the access is refused or there is nothing to read; setters then do nothing and
// getters give false or 0. Without a graph the first write creates the parameter and fixes its
// type, so a later access as another type is reported.
AnimationController::Value* AnimationController::slot(std::string_view name,
                                                      AnimationGraph::ParamType type,
                                                      bool forWrite) const {
    sync();
    auto it = params_.find(name);
    if (it == params_.end()) {
        if (synced_) {
            complain(name, "its graph " + graph.file() + " has no parameter called \"" +
                               std::string(name) + "\"");
            return nullptr;
        }
        if (!forWrite) return nullptr;  // never set: reads as false / 0
        it = params_.emplace(std::string(name), Value{type, 0}).first;
    }
    if (it->second.type != type) {
        complain(name, "the parameter \"" + std::string(name) + "\" is a " +
                           paramTypeName(it->second.type) + ", not a " + paramTypeName(type));
        return nullptr;
    }
    return &it->second;
}

void AnimationController::setBool(std::string_view name, bool value) {
    if (Value* v = slot(name, AnimationGraph::ParamType::Bool, true)) v->v = value ? 1 : 0;
}
bool AnimationController::getBool(std::string_view name) const {
    const Value* v = slot(name, AnimationGraph::ParamType::Bool, false);
    return v && v->v != 0;
}
void AnimationController::setFloat(std::string_view name, float value) {
    if (Value* v = slot(name, AnimationGraph::ParamType::Float, true)) v->v = value;
}
float AnimationController::getFloat(std::string_view name) const {
    const Value* v = slot(name, AnimationGraph::ParamType::Float, false);
    return v ? v->v : 0;
}
void AnimationController::setInt(std::string_view name, int value) {
    // Values of all three types are stored as float, which is exact for whole numbers up to
    // 16777216; 16777217 would read back as 16777216.
    if (Value* v = slot(name, AnimationGraph::ParamType::Int, true)) v->v = float(value);
}
int AnimationController::getInt(std::string_view name) const {
    const Value* v = slot(name, AnimationGraph::ParamType::Int, false);
    return v ? int(v->v) : 0;
}

bool AnimationController::hasParameter(std::string_view name) const {
    sync();
    return params_.find(name) != params_.end();
}

const std::string& AnimationController::currentState() const {
    sync();
    return state_ ? state_->name : kEmpty;
}

const std::string& AnimationController::currentClip() const {
    sync();
    return state_ ? state_->clip : kEmpty;
}

float AnimationController::stateTime() const {
    sync();
    return time_;
}

float AnimationController::normalizedTime() const {
    sync();
    if (!state_) return 0;
    float n = time_ / state_->length;
    // At 2.5 seconds into a state of length 2, the ratio is 1.25: a looping state gives 0.25, any
    // other gives 1.
    return state_->loop ? n - std::floor(n) : std::min(n, 1.0f);
}

void AnimationController::play(const std::string& state) {
    sync();
    const AnimationGraph::State* s = synced_ ? synced_->state(state) : nullptr;
    if (!s) {
        complain(state, "there is no state called \"" + state + "\" to play");
        return;
    }
    state_ = s;
    time_ = 0;
}

bool AnimationController::holds(const AnimationGraph::Condition& c) const {
    auto it = params_.find(c.parameter);
    if (it == params_.end()) return false;
    float v = it->second.v;
    switch (c.test) {
        case AnimationGraph::Test::IsTrue:
            return v != 0;
        case AnimationGraph::Test::IsFalse:
            return v == 0;
        case AnimationGraph::Test::Greater:
            return v > c.value;
        case AnimationGraph::Test::Less:
            return v < c.value;
        case AnimationGraph::Test::Equals:
            return v == c.value;
        case AnimationGraph::Test::NotEquals:
            return v != c.value;
    }
    return false;
}

void AnimationController::onLateFrame() {
    sync();
    if (!state_) return;
    float speed = state_->speed;
    if (!state_->speedParameter.empty()) {
        auto it = params_.find(state_->speedParameter);
        if (it != params_.end()) speed *= it->second.v;
    }
    // A negative speed plays backwards but stops at the start: 0.01 seconds with a step of 0.02 at
    // speed -1 gives 0.
    time_ = std::max(0.0f, time_ + frameTime().frameStep() * speed);

    // Transitions from any state first, then the current state's own, each in file order.
    const AnimationGraph::Transition* taken = nullptr;
    for (int pass = 0; pass < 2 && !taken; ++pass) {
        for (const auto& t : synced_->transitions) {
            bool fromAny = t.from == "*";
            if (fromAny != (pass == 0)) continue;
            // A transition from any state is skipped when it leads to the current one; otherwise
            // it would restart that state each frame its conditions hold. A state may still name
            // itself in its own transition.
            if (fromAny ? t.to == state_->name : t.from != state_->name) continue;
            // Measured in state lengths without wrapping, so 3 seconds in a state of length 2 is
            // 1.5, and an exit time of 2 waits for two full loops.
            if (t.exitTime >= 0 && time_ / state_->length < t.exitTime) continue;
            bool all = true;
            for (const auto& c : t.conditions) all = all && holds(c);
            if (all) {
                taken = &t;
                break;
            }
        }
    }
    if (taken) {
        state_ = synced_->state(taken->to);
        time_ = 0;
    }
}

}  // namespace iron
