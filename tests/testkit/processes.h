// Child processes for tests of what several running games do to one file at the same moment.
#pragma once

#include <functional>
#include <vector>

namespace iron::test {

/// Lets the children of `runInChildren` go on together: each calls `meet()`, and all of them
/// return from it once the last one has called it (or after a few seconds, should one of them
/// have died on the way).
class Rendezvous {
  public:
    void meet();

  private:
    friend std::vector<int> runInChildren(int, int, const std::function<int(int, Rendezvous&)>&);
    int arrived_ = -1;     // each child writes a byte here on arriving
    std::vector<int> go_;  // one pipe per meeting: closed by the parent to let them go
    size_t next_ = 0;
};

/// Starts `count` child processes that all begin `work(index, rendezvous)` at the same moment
/// and meet `meetings` times on the way; waits for them and returns each one's exit status:
/// what `work` returned, 100 when it threw, 128 + the signal when one killed it. Children
/// leave with `_exit`, so they never run the test program's own exit handlers.
std::vector<int> runInChildren(int count, int meetings,
                               const std::function<int(int index, Rendezvous&)>& work);

/// The exit status of the child `pid` once it has ended (as `runInChildren` counts it).
int waitForChild(int pid);

}  // namespace iron::test
