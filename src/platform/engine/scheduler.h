// Timers of the frame loop: routines and delayed calls, each owned by a component.
#pragma once

#include <cstdint>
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
    // The owner pointer stays valid while the entry is live: removing a component or switching
    // its object off ends its routines before its memory can go.
    //
    // The resume loop makes one test per routine in the common case: a frame wait resumes in any
    // frame after `readyAfter`. Timed waits and ended routines are parked behind a readyAfter
    // that is never reached and take the slower look at their clock or their end. What the loop
    // reads for every routine (the coroutine and readyAfter) sits in a list of its own, 16 bytes
    // a routine, beside the entries with the rest at the same index. The loop walks that list
    // by pointer, so it never moves while the loop runs: routines started meanwhile wait in
    // `startedReady_` (their entries are appended as usual, so indices still match) and join the
    // list after the loop.
    static constexpr uint64_t kParked = ~uint64_t(0);
    struct Ready {
        Routine::Handle handle;
        uint64_t readyAfter;
    };
    struct Entry {
        uint64_t armedFrame;  // the frame it last suspended in: a timed wait resumes only later
        double due;           // a timed wait resumes once its clock reaches this
        Component* owner;
        RoutineId id;
        RoutineWait wait;  // what it waits for; Ended once it has ended or been stopped
        bool ended() const { return wait == RoutineWait::Ended; }
    };
    /// Logs what a routine that just finished raised, if anything.
    void resumeEnded(Routine::Handle h, Component* owner);
    /// A parked entry whose wait is over (its clock reached the due time, in a later frame).
    static bool timeIsUp(const Entry& e, uint64_t frame, const FrameTime& time);
    /// After a step that did not end in a plain frame wait: the routine ended, was stopped,
    /// or waits for time now.
    void afterResume(size_t index, const FrameTime& time);
    void end(size_t index);
    void sweep();
    Ready& readyAt(size_t index) {
        return index < ready_.size() ? ready_[index] : startedReady_[index - ready_.size()];
    }
    std::vector<Ready> ready_;
    std::vector<Ready> startedReady_;
    std::vector<Entry> entries_;
    bool resuming_ = false;  // runDue's loop is walking ready_
    RoutineId nextId_ = 1;
    uint64_t lastRunFrame_ = ~uint64_t(0);
    bool anyEnded_ = false;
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
    std::vector<Call> due_;
    uint64_t sequence_ = 0;
};

}  // namespace iron
