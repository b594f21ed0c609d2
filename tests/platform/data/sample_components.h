// Component types with a field of every kind and methods of every argument kind, for the data
// tests, the loader's fuzz target and the loading benchmark.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/registry.h"

namespace iron::sample {

/// What an "audio" media field points at.
struct Clip {
    // Belongs to the type, so the kind can be read without a Clip object.
    static constexpr const char* kMediaKind = "audio";
    std::string path;
};

// The enumerators count from 0 in this order, and the name list given to enumField in
// registerSampleComponents carries no values, only names. A mode that is added or moved here has
// to be added or moved there too.
enum class Mode { Idle, Chase, Flee };

// The template tests tell originals, copies and overrides apart by this one number: the lid of the
// cached crate reads 1, while the lid of the instance in the scene reads 9.
class Target : public Component {
public:
    int32_t hits = 0;
};

class Widget : public Component {
public:
    std::string caption;
};

// Derives from Widget twice over: here for C++, and again through inherit in its registration,
// where caption is not listed a second time.
class Button : public Widget {
public:
    Binding onPress;
    std::vector<Binding> onHold;
};

/// Records the calls bindings make.
class Counter : public Component {
public:
    // Entries stay in call order and nothing here clears them, not even Reset, which adds an entry
    // like the others.
    std::vector<std::string> calls;
    void Reset() { calls.push_back("Reset()"); }
    void Add(int n) { calls.push_back("Add(" + std::to_string(n) + ")"); }
    // std::to_string writes six decimals for a float, so Scale(1.5f) is recorded as
    // "Scale(1.500000)".
    void Scale(float x) { calls.push_back("Scale(" + std::to_string(x) + ")"); }
    void Say(std::string s) { calls.push_back("Say(" + s + ")"); }
    void Toggle(bool on) { calls.push_back(on ? "Toggle(on)" : "Toggle(off)"); }
};

/// One field of every kind, single and as an array.
class Probe : public Component {
public:
    bool flag = false;
    int32_t count = 0;
    // Starting away from zero makes a field left alone differ from one set to 0.
    float speed = 1.5f;
    std::string label;
    Vec3 offset;
    Color tint;
    Mode mode = Mode::Idle;
    ObjectRef other;
    // Points at a component, where other points at a whole object. In the crate, other is the lid
    // and target is the Target on that lid.
    Ref<Target> target;
    Ref<Widget> widget;
    TemplateRef spawn;
    Media<Clip> sound;
    PoseRef start;
    Binding onDone;

    // std::vector<bool> packs its elements and hands out proxies, so code that takes a bool& to an
    // element works for the other arrays but not for this one.
    std::vector<bool> flags;
    std::vector<int32_t> levels;
    std::vector<float> times;
    std::vector<std::string> names;
    std::vector<Vec3> points;
    std::vector<Color> colors;
    std::vector<ObjectRef> objects;
    std::vector<Ref<Target>> targets;
    std::vector<TemplateRef> spawns;
    std::vector<Media<Clip>> sounds;
    std::vector<PoseRef> poses;
    // These are bindings to be made, unlike Counter::calls, which is text about calls already
    // made.
    std::vector<Binding> calls;
};

/// A component whose panel the designer must set.
class Needy : public Component {
public:
    ObjectRef panel;
    std::vector<Ref<Target>> targets;
};

// Ties the names used in data to classes and member pointers. A new field on a sample class needs
// a line here as well, or it has no name to be reached by.
inline void registerSampleComponents() {
    registry().add<Target>("Target", [](TypeBuilder<Target>& t) { t.field("hits", &Target::hits); });
    registry().add<Widget>("Widget", [](TypeBuilder<Widget>& t) { t.field("caption", &Widget::caption); });
    registry().add<Button>("Button", [](TypeBuilder<Button>& t) {
        t.inherit<Widget>();
        t.field("onPress", &Button::onPress);
        t.field("onHold", &Button::onHold);
    });
    // Registers methods only; the calls list gets no name, as it is a record for C++ tests to
    // read.
    registry().add<Counter>("Counter", [](TypeBuilder<Counter>& t) {
        t.method("Reset", &Counter::Reset);
        t.method("Add", &Counter::Add);
        t.method("Scale", &Counter::Scale);
        t.method("Say", &Counter::Say);
        t.method("Toggle", &Counter::Toggle);
    });
    registry().add<Probe>("Probe", [](TypeBuilder<Probe>& t) {
        t.field("flag", &Probe::flag);
        t.field("count", &Probe::count);
        t.field("speed", &Probe::speed);
        t.field("label", &Probe::label);
        t.field("offset", &Probe::offset);
        t.field("tint", &Probe::tint);
        t.enumField("mode", &Probe::mode, {"Idle", "Chase", "Flee"});
        t.field("other", &Probe::other);
        t.field("target", &Probe::target);
        t.field("widget", &Probe::widget);
        t.field("spawn", &Probe::spawn);
        t.field("sound", &Probe::sound);
        t.field("start", &Probe::start);
        t.field("onDone", &Probe::onDone);
        t.field("flags", &Probe::flags);
        t.field("levels", &Probe::levels);
        t.field("times", &Probe::times);
        t.field("names", &Probe::names);
        t.field("points", &Probe::points);
        t.field("colors", &Probe::colors);
        t.field("objects", &Probe::objects);
        t.field("targets", &Probe::targets);
        t.field("spawns", &Probe::spawns);
        t.field("sounds", &Probe::sounds);
        t.field("poses", &Probe::poses);
        t.field("calls", &Probe::calls);
    });
    registry().add<Needy>("Needy", [](TypeBuilder<Needy>& t) {
        t.field("panel", &Needy::panel, FieldFlag::Required);
        t.field("targets", &Needy::targets, FieldFlag::Required);
    });
}

}  // namespace iron::sample
