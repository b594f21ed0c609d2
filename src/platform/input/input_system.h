// InputSystem: polls the input sources in the frame loop's input step of one engine.
#pragma once

#include <memory>
#include <vector>

#include "platform/input/input_source.h"

namespace iron {

class Engine;

/// Made once by whoever runs the engine (the app, a test, the bot) and kept as long as the
/// engine runs. Each frame, in the input step: every source is polled in the order added,
/// then the touch axes are smoothed by the real frame step, then the interface presses the
/// sources made run. Without an InputSystem the axes hold still and presses still run.
class InputSystem {
  public:
    explicit InputSystem(Engine& engine);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Takes the source; it is polled from the next input step on.
    template <class T>
    T& add(std::unique_ptr<T> source) {
        T& ref = *source;
        sources_.push_back(std::move(source));
        return ref;
    }
    void remove(InputSource& source);
    InputContext& context() { return context_; }
    /// What the input step does; public so a tool can run it outside the frame loop.
    void step();

  private:
    Engine& engine_;
    int hookId_ = 0;
    std::vector<std::unique_ptr<InputSource>> sources_;
    InputContext context_;
};

}  // namespace iron
