// A component that writes each callback it receives to a shared list, to check orders.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace iron::test {

using Journal = std::vector<std::string>;

/// Appends "<label>.<callback>" to `journal` for every lifecycle callback.
class Recorder : public Component {
public:
    Recorder() = default;
    Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void onCreate() override { note("create"); }
    void onActivate() override { note("activate"); }
    void onDeactivate() override { note("deactivate"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override { note("frame"); }
    void onPhysicsTick() override { note("physics"); }
    void onLateFrame() override { note("late"); }

    const std::string& label() const { return label_; }

private:
    void note(const char* what) {
        if (journal_) journal_->push_back(label_ + "." + what);
    }
    Journal* journal_ = nullptr;
    std::string label_;
};

/// Only the entries of `journal` that end with `.callback`.
Journal only(const Journal& journal, const std::string& callback);
/// `journal` without the entries that end with `.callback`.
Journal without(const Journal& journal, const std::string& callback);

}  // namespace iron::test
