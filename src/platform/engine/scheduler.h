// Timers of the frame loop: routines and delayed calls, each owned by a component.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace iron {

class Component;
class FrameTime;
struct MethodInfo;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineId start(Component& owner, Routine routine, const FrameTime& time);
    void stop(Component& owner, RoutineId id);
    /// Ends every routine of `owner` (its object was switched off or removed).
    void stopAll(Component& owner);
    /// Resumes the routines that are due; ends those whose owner is gone.
    void runDue(const FrameTime& time);
    size_t size() const { return entries_.size(); }
    void clear();

private:
    // The owner pointer stays valid while the entry is not cancelled: removing a component
    // or switching its object off cancels its routines before its memory can go.
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        RoutineId id;
        uint64_t waitFrame;
        double due;
        RoutineWait wait;
        bool cancelled;
    };
    /// Runs the routine until its next wait; false when it has finished (or failed).
    bool resume(Routine::Handle h, Component* owner);
    /// Logs what a routine that just finished raised, if anything.
    void resumeEnded(Routine::Handle h, Component* owner);
    void arm(Entry& e, const FrameTime& time);
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
};

class DelayedCalls {
public:
    void schedule(Component& owner, const MethodInfo& method, double due);
    void cancel(const Component& owner, std::string_view method);
    bool pending(const Component& owner, std::string_view method) const;
    void runDue(double scaledClock);
    void clear() { calls_.clear(); }
    size_t size() const { return calls_.size(); }

private:
    struct Call {
        Component* owner;
        LifeWatch life;
        const MethodInfo* method;
        double due;
        uint64_t sequence;
    };
    std::vector<Call> calls_;
    uint64_t sequence_ = 0;
};

}  // namespace iron
