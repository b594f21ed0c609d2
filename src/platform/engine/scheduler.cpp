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
}

void RoutineScheduler::arm(Entry& e, const FrameTime& time) {
    const auto& p = e.handle.promise();
    e.waitFrame = time.frameCount();
    e.wait = p.wait;
    switch (p.wait) {
        case RoutineWait::ScaledSeconds: e.due = time.gameClock() + p.seconds; break;
        case RoutineWait::RealSeconds: e.due = time.realClock() + p.seconds; break;
        default: e.due = 0; break;
    }
}

bool RoutineScheduler::resume(Routine::Handle h, Component* owner) {
    h.resume();
    if (h.promise().error || h.done()) {
        resumeEnded(h, owner);
        return false;
    }
    return true;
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
    entries_.push_back({h, &owner, id, time.frameCount(), 0, RoutineWait::None, false});
    size_t index = entries_.size() - 1;
    // A routine runs at once until its first wait.
    bool alive = resume(h, &owner);
    Entry& e = entries_[index];
    if (e.cancelled) return id;  // it switched its own object off meanwhile
    if (!alive) {
        e.cancelled = true;
        if (owner.routineCount_ > 0) --owner.routineCount_;
        e.owner = nullptr;
        return id;
    }
    arm(e, time);
    return id;
}

void RoutineScheduler::stop(Component& owner, RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id && e.owner == &owner && !e.cancelled) {
            e.cancelled = true;
            if (owner.routineCount_ > 0) --owner.routineCount_;
            e.owner = nullptr;
        }
}

void RoutineScheduler::stopAll(Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner && !e.cancelled) {
            e.cancelled = true;
            e.owner = nullptr;
        }
    owner.routineCount_ = 0;
}

void RoutineScheduler::runDue(const FrameTime& time) {
    // Index loop: routines started while this runs are appended and wait for a later frame.
    const uint64_t frame = time.frameCount();
    const double scaledNow = time.gameClock() + kSlack;
    const double realNow = time.realClock() + kSlack;
    bool anyEnded = false;
    for (size_t i = 0, count = entries_.size(); i < count; ++i) {
        Entry& e = entries_[i];
        if (e.cancelled) {
            anyEnded = true;
            continue;
        }
        if (e.waitFrame >= frame) continue;
        if (e.wait == RoutineWait::ScaledSeconds ? scaledNow < e.due
            : e.wait == RoutineWait::RealSeconds ? realNow < e.due
                                                 : false)
            continue;
        Component* owner = e.owner;
        Routine::Handle h = e.handle;
        h.resume();
        Entry& again = entries_[i];  // the routine may have started others and moved the vector
        const auto& p = h.promise();
        if (p.error || h.done()) [[unlikely]] {
            anyEnded = true;
            if (again.cancelled) continue;
            resumeEnded(h, owner);
            again.cancelled = true;
            if (owner->routineCount_ > 0) --owner->routineCount_;
            again.owner = nullptr;
            continue;
        }
        if (again.cancelled) {
            anyEnded = true;
            continue;
        }
        again.waitFrame = frame;
        again.wait = p.wait;
        if (p.wait == RoutineWait::ScaledSeconds) again.due = time.gameClock() + p.seconds;
        else if (p.wait == RoutineWait::RealSeconds) again.due = time.realClock() + p.seconds;
    }
    if (!anyEnded) return;
    // Sweep what ended; destroying a finished coroutine frame is safe here, outside of it.
    auto end = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!e.cancelled) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
    entries_.erase(end, entries_.end());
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
    std::vector<Call> due;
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
}

}  // namespace iron
