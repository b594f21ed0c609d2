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
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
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
    // The resume loop walks a list of coroutine handles, 8 bytes a routine, and resumes each
    // one without a test before it: a routine that waits for the next frame stands there
    // itself. Any other routine (a timed wait, one started or armed in this frame, one that
    // ended) stands there as the stand-in, a routine of the scheduler's own that does nothing
    // and always reads as not waiting for a frame, so the test after every resume sends it the
    // slower way, which looks at the entry with the same index. The entries hold the rest of
    // each routine. The loop walks the list by pointer, so it never moves while the loop runs:
    // routines started meanwhile wait in `startedReady_` (their entries are appended as usual,
    // so indices still match) and join the list after the loop.
    struct Entry {
        Routine::Handle handle;  // the routine itself, whatever its list slot holds
        uint64_t armedFrame;     // the frame it last suspended in: it resumes only later
        double due;              // a timed wait resumes once its clock reaches this
        Component* owner;
        RoutineId id;
        RoutineWait wait;  // what it waits for; Ended once it has ended or been stopped
        bool ended() const { return wait == RoutineWait::Ended; }
    };
    /// Logs what the routine of `owner` that just finished raised, if anything.
    void resumeEnded(Component* owner);
    /// A stood-in entry whose wait is over: its frame is past and, for a timed wait, its
    /// clock reached the due time.
    static bool waitIsOver(const Entry& e, uint64_t frame, const FrameTime& time);
    /// After a step of the routine at `index`: it ended, was stopped, or waits again; its
    /// list slot is set to the routine or the stand-in accordingly.
    void afterResume(size_t index, const FrameTime& time);
    /// What the resume loop does for a slot whose step did not end in a plain frame wait:
    /// the stand-in's slot, or a routine that now waits for something else.
    void slowStep(size_t index, const FrameTime& time);
    void end(size_t index);
    void sweep();
    Routine::Handle& slotAt(size_t index) {
        return index < ready_.size() ? ready_[index] : startedReady_[index - ready_.size()];
    }
    Routine::Handle standIn_;
    std::vector<Routine::Handle> ready_;
    std::vector<Routine::Handle> startedReady_;
    std::vector<Entry> entries_;
    bool resuming_ = false;  // runDue's loop is walking ready_
    RoutineId nextId_ = 1;
    uint64_t lastRunFrame_ = ~uint64_t(0);
    bool anyEnded_ = false;
};

class DelayedCalls {
  public:
    DelayedCalls();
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
