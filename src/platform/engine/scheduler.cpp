// Routines and delayed calls: resumed or called in the frame loop's timer step when due.
#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/component.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {
constexpr double kSlack = FrameTime::kSlack;
}  // namespace

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
    anyEnded_ = false;
    lastRunFrame_ = ~uint64_t(0);
}

void RoutineScheduler::end(Entry& e) {
    e.wait = RoutineWait::Ended;
    e.readyAfter = kParked;
    e.owner = nullptr;
    anyEnded_ = true;
}

void RoutineScheduler::resumeEnded(Routine::Handle h, Component* owner) {
    auto& p = h.promise();
    if (p.error) {
        std::string who = owner->typeName() + " routine on " + owner->object().path() + ": ";
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            log::error(who + ex.what());
        } catch (...) {
            log::error(who + "failed");
        }
    }
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine, const FrameTime& time) {
    if (!owner.object().isActive()) {
        // A routine lives only while its object is on; one started on a switched-off object
        // would end before its first step.
        log::warning(owner.typeName() + " on " + owner.object().path() +
                     " cannot start a routine while its object is switched off");
        return 0;
    }
    RoutineId id = nextId_++;
    Routine::Handle h = routine.release();
    ++owner.routineCount_;
    const uint64_t frame = time.frameCount();
    entries_.push_back({h, frame, frame, 0, &owner, id, RoutineWait::None});
    // A routine runs at once until its first wait.
    h.resume();
    afterResume(entries_.size() - 1, time);
    return id;
}

void RoutineScheduler::afterResume(size_t index, const FrameTime& time) {
    Entry& e = entries_[index];  // looked up again: the step may have started other routines
    if (e.ended()) return;       // it stopped itself (or switched its object off) meanwhile
    auto& p = e.handle.promise();
    if (p.wait == RoutineWait::Ended) {
        Component* owner = e.owner;
        resumeEnded(e.handle, owner);
        if (owner->routineCount_ > 0) --owner->routineCount_;
        end(e);
        return;
    }
    const uint64_t frame = time.frameCount();
    e.armedFrame = frame;
    e.wait = p.wait;
    switch (p.wait) {
        case RoutineWait::ScaledSeconds:
            e.due = time.gameClock() + p.seconds;
            e.readyAfter = kParked;
            break;
        case RoutineWait::RealSeconds:
            e.due = time.realClock() + p.seconds;
            e.readyAfter = kParked;
            break;
        default:
            e.due = 0;
            e.readyAfter = frame;
            break;
    }
    p.wait = RoutineWait::Frame;  // the state a frame wait leaves untouched
}

void RoutineScheduler::stop(Component& owner, RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id && e.owner == &owner) {
            if (owner.routineCount_ > 0) --owner.routineCount_;
            end(e);
        }
}

void RoutineScheduler::stopAll(Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) end(e);
    owner.routineCount_ = 0;
}

bool RoutineScheduler::timeIsUp(const Entry& e, uint64_t frame, const FrameTime& time) {
    if (e.armedFrame >= frame) return false;
    switch (e.wait) {
        case RoutineWait::ScaledSeconds:
            return time.gameClock() + kSlack >= e.due;
        case RoutineWait::RealSeconds:
            return time.realClock() + kSlack >= e.due;
        default:
            return false;
    }
}

void RoutineScheduler::runDue(const FrameTime& time) {
    // Once a frame: a routine resumed here waits for a later frame, and one started this frame
    // (its entry says so) waits too.
    const uint64_t frame = time.frameCount();
    if (frame == lastRunFrame_) return;
    lastRunFrame_ = frame;
    // Index loop: routines started while this runs are appended and wait for a later frame.
    for (size_t i = 0, count = entries_.size(); i < count; ++i) {
        const Entry& e = entries_[i];
        if (e.readyAfter >= frame) [[unlikely]]
            if (!timeIsUp(e, frame, time)) continue;
        Routine::Handle h = e.handle;
        h.resume();
        // Anything but another frame wait (an end, a timed wait) goes the slow way; a routine
        // stopped from inside its own step is parked already and needs nothing more.
        if (h.promise().wait != RoutineWait::Frame) [[unlikely]]
            afterResume(i, time);
    }
    if (anyEnded_) sweep();
}

void RoutineScheduler::sweep() {
    // Destroying a finished coroutine frame is safe here, outside of it.
    auto end = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!e.ended()) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
    entries_.erase(end, entries_.end());
    anyEnded_ = false;
}

void DelayedCalls::schedule(Component& owner, const MethodInfo& method, double due) {
    calls_.push_back({&owner, owner.life(), &method, due, sequence_++});
}

void DelayedCalls::cancel(const Component& owner, std::string_view method) {
    std::erase_if(calls_, [&](const Call& c) {
        return c.owner == &owner && (method.empty() || c.method->name == method);
    });
}

bool DelayedCalls::pending(const Component& owner, std::string_view method) const {
    for (const auto& c : calls_)
        if (c.owner == &owner && !c.life.expired() && c.method->name == method) return true;
    return false;
}

void DelayedCalls::runDue(double scaledClock) {
    if (calls_.empty()) return;
    // The due list keeps its storage from frame to frame.
    std::vector<Call>& due = due_;
    due.clear();
    std::erase_if(calls_, [&](const Call& c) {
        if (c.life.expired()) return true;
        if (scaledClock + kSlack >= c.due) {
            due.push_back(c);
            return true;
        }
        return false;
    });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (const auto& c : due) {
        if (c.life.expired()) continue;
        try {
            c.method->call(*c.owner, MethodArg{});
        } catch (const std::exception& ex) {
            log::error(c.owner->typeName() + "." + c.method->name + " on " + c.owner->object().path() +
                       ": " + ex.what());
        }
    }
    due.clear();  // let go of the handles now
}

}  // namespace iron
