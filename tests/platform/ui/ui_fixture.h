// Shared set-up of the interface tests: a live scene with a canvas and a probe for handlers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/registry.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace iron::test {

/// Writes down what its bound methods were called with.
class UiProbe : public Component {
  public:
    std::vector<std::string> calls;
    void note(std::string what) { calls.push_back(what); }
    void noteInt(int value) { calls.push_back(std::to_string(value)); }
};

/// A panel stretched over all of `parent` that stops presses (a pause or end panel's dimmer),
/// switched off at first.
inline SceneObject& blockingPanel(Harness& h, const std::string& name, SceneObject& parent) {
    auto& o = h.make(name, &parent);
    auto& r = o.add<UiRect>();
    r.anchorMin = {0, 0, 0};
    r.anchorMax = {1, 1, 0};
    r.size = {0, 0, 0};
    o.add<Image>().blocksPresses = true;
    o.setActive(false);
    return o;
}

class UiTest : public ::testing::Test {
  public:
    void SetUp() override {
        registerUiComponents();
        resetUiState();
        registry().add<UiProbe>("UiProbe", [](TypeBuilder<UiProbe>& t) {
            t.method("note", &UiProbe::note);
            t.method("noteInt", &UiProbe::noteInt);
        });
        auto& c = h.make("Canvas");
        canvas = &c.add<Canvas>();
        canvas->referenceWidth = 1280;
        canvas->referenceHeight = 720;
        probe = &h.make("Probe").add<UiProbe>();
    }
    void TearDown() override { resetUiState(); }

    /// A widget object under `parent` (the canvas by default) with a rectangle at a point anchor.
    SceneObject& widget(const std::string& name, Vec3 position, Vec3 size,
                        SceneObject* parent = nullptr) {
        auto& o = h.make(name, parent ? parent : &canvas->object());
        auto& r = o.add<UiRect>();
        r.size = size;
        o.setLocalPosition(position);
        return o;
    }
    /// A button that notes its own name on the probe.
    Button& button(const std::string& name, Vec3 position, Vec3 size,
                   SceneObject* parent = nullptr) {
        auto& b = widget(name, position, size, parent).add<Button>();
        b.onPress.push_back(
            Binding{ObjectRef(probe->object()), "UiProbe", "note", std::string(name)});
        return b;
    }
    UiSystem& ui() { return h.scene().service<UiSystem>(); }

    Harness h;
    Canvas* canvas = nullptr;
    UiProbe* probe = nullptr;
};

}  // namespace iron::test
