// Routines and delayed calls: resumed or called in the frame loop's timer step when due.
#include "platform/engine/scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/engine/component.h"
#include "platform/engine/frame_time.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_object.h"

namespace iron {

namespace {
constexpr double kSlack = FrameTime::kSlack;

// Stands in the resume list for every routine that is not waiting for a plain frame. Resuming
// it does nothing, and it never ends.
Routine standInRoutine() {
    for (;;) co_await nextFrame();
}
}  // namespace

namespace {
// Room a battle's routines and delayed calls never outgrow, taken once, so that starting one
// in a running battle allocates nothing.
constexpr size_t kRoutineRoom = 512;
constexpr size_t kCallRoom = 256;
}  // namespace

RoutineScheduler::RoutineScheduler() : standIn_(standInRoutine().release()) {
    ready_.reserve(kRoutineRoom);
    startedReady_.reserve(kRoutineRoom);
    entries_.reserve(kRoutineRoom);
    // Never a frame wait, so the resume loop sends every slot that holds it the slower way.
    standIn_.promise().wait = RoutineWait::None;
}

RoutineScheduler::~RoutineScheduler() {
    clear();
    standIn_.destroy();
}

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    ready_.clear();
    startedReady_.clear();
    entries_.clear();
    anyEnded_ = false;
    lastRunFrame_ = ~uint64_t(0);
}

void RoutineScheduler::end(size_t index) {
    Entry& e = entries_[index];
    e.wait = RoutineWait::Ended;
    slotAt(index) = standIn_;
    e.owner = nullptr;
    anyEnded_ = true;
}

void RoutineScheduler::resumeEnded(Component* owner) {
    if (std::exception_ptr error = std::exchange(detail::stepNote().error, nullptr)) {
        std::string who = owner->typeName() + " routine on " + owner->object().path() + ": ";
        try {
            std::rethrow_exception(error);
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
    (resuming_ ? startedReady_ : ready_).push_back(standIn_);
    entries_.push_back({h, frame, 0, &owner, id, RoutineWait::None});
    // A routine runs at once until its first wait. Its index is taken first: that step may
    // start routines of its own, whose entries come after it.
    const size_t index = entries_.size() - 1;
    h.resume();
    afterResume(index, time);
    return id;
}

void RoutineScheduler::afterResume(size_t index, const FrameTime& time) {
    Entry& e = entries_[index];  // looked up again: the step may have started other routines
    if (e.ended()) {
        // It stopped itself (or switched its object off) meanwhile: whatever it raised after
        // that goes with it.
        detail::stepNote().error = nullptr;
        return;
    }
    Routine::Handle h = e.handle;
    auto& p = h.promise();
    if (p.wait == RoutineWait::Ended) {
        Component* owner = e.owner;
        resumeEnded(owner);
        if (owner->routineCount_ > 0) --owner->routineCount_;
        end(index);
        return;
    }
    const uint64_t frame = time.frameCount();
    e.armedFrame = frame;
    e.wait = p.wait;
    switch (p.wait) {
        case RoutineWait::ScaledSeconds:
            e.due = time.gameClock() + detail::stepNote().seconds;
            slotAt(index) = standIn_;
            break;
        case RoutineWait::RealSeconds:
            e.due = time.realClock() + detail::stepNote().seconds;
            slotAt(index) = standIn_;
            break;
        default:
            e.due = 0;
            // The resume loop runs once a frame, so a routine that suspends while it runs (one it
            // resumed, or one started from a step, which joins the list after the loop) may
            // stand in the list itself. One started outside the loop, before or after it in
            // this frame, waits behind the stand-in until a later frame.
            e.wait = RoutineWait::Frame;
            slotAt(index) = resuming_ ? h : standIn_;
            break;
    }
    p.wait = RoutineWait::Frame;  // the state a frame wait leaves untouched
}

void RoutineScheduler::stop(Component& owner, RoutineId id) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id && entries_[i].owner == &owner) {
            if (owner.routineCount_ > 0) --owner.routineCount_;
            end(i);
        }
}

void RoutineScheduler::stopAll(Component& owner) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner == &owner) end(i);
    owner.routineCount_ = 0;
}

bool RoutineScheduler::waitIsOver(const Entry& e, uint64_t frame, const FrameTime& time) {
    if (e.armedFrame >= frame) return false;
    switch (e.wait) {
        case RoutineWait::Frame:
            return true;
        case RoutineWait::ScaledSeconds:
            return time.gameClock() + kSlack >= e.due;
        case RoutineWait::RealSeconds:
            return time.realClock() + kSlack >= e.due;
        default:
            return false;
    }
}

void RoutineScheduler::slowStep(size_t index, const FrameTime& time) {
    if (ready_[index] == standIn_) {
        // The stand-in's slot: the routine behind it resumes once its wait is over.
        Entry& e = entries_[index];
        if (!waitIsOver(e, time.frameCount(), time)) {
            // A routine stopped from inside its own step stands behind the stand-in already
            // and may have just ended by raising: what it raised goes with it.
            if (e.ended()) detail::stepNote().error = nullptr;
            return;
        }
        e.handle.resume();
    }
    afterResume(index, time);
}

void RoutineScheduler::runDue(const FrameTime& time) {
    // Once a frame: a routine resumed here waits for a later frame, and one started this frame
    // (it stands behind the stand-in, its entry says when it was armed) waits too.
    const uint64_t frame = time.frameCount();
    if (frame == lastRunFrame_) return;
    lastRunFrame_ = frame;
    // Routines started while this runs wait aside for a later frame, so the list stays put.
    resuming_ = true;
    Routine::Handle* const first = ready_.data();
    // Four slots a turn: the loop's own count and jump, shared by four, are a good part of
    // what a resume costs beyond the step itself.
#pragma GCC unroll 4
    for (Routine::Handle *r = first, *last = first + ready_.size(); r != last; ++r) {
        Routine::Handle h = *r;  // not const: the browser build's libc++ has a non-const resume()
        h.resume();
        // Anything but another frame wait (the stand-in, an end, a timed wait) goes the slow
        // way.
        if (h.promise().wait != RoutineWait::Frame) [[unlikely]]
            slowStep(size_t(r - first), time);
    }
    resuming_ = false;
    if (!startedReady_.empty()) {
        ready_.insert(ready_.end(), startedReady_.begin(), startedReady_.end());
        startedReady_.clear();
    }
    if (anyEnded_) sweep();
}

void RoutineScheduler::sweep() {
    // Both lists are compacted alike, in order. Destroying a finished coroutine frame is safe
    // here, outside of it.
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].ended()) {
            if (entries_[i].handle) entries_[i].handle.destroy();
            continue;
        }
        if (kept != i) {
            ready_[kept] = ready_[i];
            entries_[kept] = entries_[i];
        }
        ++kept;
    }
    ready_.resize(kept);
    entries_.resize(kept);
    anyEnded_ = false;
}

DelayedCalls::DelayedCalls() {
    calls_.reserve(kCallRoom);
    due_.reserve(kCallRoom);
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
            log::error(c.owner->typeName() + "." + c.method->name + " on " +
                       c.owner->object().path() + ": " + ex.what());
        }
    }
    due.clear();  // let go of the handles now
}

}  // namespace iron
