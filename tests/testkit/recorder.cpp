// Filtering recorded callbacks.
#include "testkit/recorder.h"

namespace iron::test {

// Filters a journal by callback name into a new list, keeping the order of the entries; both
// filters apply the same test, so an entry passes exactly one of them.
Journal only(const Journal& journal, const std::string& callback) {
    Journal out;
    // The dot makes the whole name count: without it "activate" would also match
    // "tank.deactivate".
    std::string suffix = "." + callback;
    for (const auto& j : journal)
        if (j.size() >= suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(j);
    return out;
}

Journal without(const Journal& journal, const std::string& callback) {
    Journal out;
    std::string suffix = "." + callback;
    // The size is checked first because the unsigned subtraction would wrap for an entry shorter
    // than the suffix.
    for (const auto& j : journal)
        if (!(j.size() >= suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0))
            out.push_back(j);
    return out;
}

}  // namespace iron::test
