// Child processes started together and met on the way, through pipes.
#include "testkit/processes.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <exception>

namespace iron::test {

namespace {

/// Blocks until the write end of the pipe whose read end is `fd` is closed everywhere.
void waitForClose(int fd) {
    char byte;
    // Nothing is ever written to these pipes, so the read blocks until the last write end closes
    // and then returns 0. An interrupted read returns -1 and is tried again.
    while (::read(fd, &byte, 1) != 0) {
    }
}

/// Reads `count` bytes from `fd`, giving up after `seconds`.
void collect(int fd, int count, int seconds) {
    // One deadline covers all the bytes, so a late arrival does not restart the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int got = 0; got < count;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd p{fd, POLLIN, 0};
        // Polling first keeps a missing arrival from blocking the read past the deadline.
        if (::poll(&p, 1, int(left.count())) <= 0) return;
        char bytes[64];
        ssize_t n = ::read(fd, bytes, sizeof bytes);
        // Zero bytes means that no child holds the write end any more, so nobody is left to wait
        // for.
        if (n <= 0) return;
        // One read can take the bytes of several children at once.
        got += int(n);
    }
}

}  // namespace

void Rendezvous::meet() {
    const char byte = 1;
    if (::write(arrived_, &byte, 1) != 1) std::perror("rendezvous");
    // Each meeting has its own pipe, since a closed one cannot hold anybody back again. A call
    // past the agreed number of meetings does not wait.
    if (next_ < go_.size()) waitForClose(go_[next_++]);
}

int waitForChild(int pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by signal 9 gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::vector<int> runInChildren(int count, int meetings,
                               const std::function<int(int, Rendezvous&)>& work) {
    int arrived[2];
    if (::pipe(arrived) != 0) return {};
    // go[0] starts them; go[m] ends meeting m.
    std::vector<std::array<int, 2>> go(size_t(meetings) + 1);
    for (auto& p : go)
        if (::pipe(p.data()) != 0) return {};
    // Output still buffered at the fork would be copied into each child and printed again by its
    // own flush below.
    std::fflush(nullptr);
    std::vector<int> pids;
    for (int i = 0; i < count; ++i) {
        const int pid = ::fork();
        if (pid == 0) {
            ::close(arrived[0]);
            Rendezvous rendezvous;
            rendezvous.arrived_ = arrived[1];
            // A pipe counts as closed only when no process holds its write end, so a copy kept by
            // any child would leave them all waiting.
            for (auto& p : go) {
                ::close(p[1]);
                rendezvous.go_.push_back(p[0]);
            }
            waitForClose(go[0][0]);
            // Pipe 0 was the start signal, so the first meeting waits on pipe 1.
            rendezvous.next_ = 1;
            // Stays 100 if `work` throws.
            int status = 100;
            try {
                status = work(i, rendezvous);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "child %d: %s\n", i, e.what());
            } catch (...) {
                std::fprintf(stderr, "child %d: an exception\n", i);
            }
            std::fflush(nullptr);
            ::_exit(status);
        }
        pids.push_back(pid);
    }
    ::close(arrived[1]);
    for (auto& p : go) ::close(p[0]);
    ::close(go[0][1]);
    for (int m = 1; m <= meetings; ++m) {
        collect(arrived[0], int(pids.size()), 20);
        ::close(go[size_t(m)][1]);
    }
    ::close(arrived[0]);
    std::vector<int> statuses;
    // Waits in starting order, so status i belongs to child i whichever ends first.
    for (int pid : pids) statuses.push_back(waitForChild(pid));
    return statuses;
}

}  // namespace iron::test
