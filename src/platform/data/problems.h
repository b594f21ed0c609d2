// Problems found in data files, and JSON pointers built lazily while a file is walked.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/data.h"

namespace iron::data {

/// A place in a JSON document: each level knows its parent, and the pointer text is made
/// only when a problem is reported there (walking a large scene must stay cheap).
struct Where {
    const Where* parent = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;
    bool isRoot = true;

    Where child(std::string_view k) const { return Where{this, k, 0, false, false}; }
    Where at(size_t i) const { return Where{this, {}, i, true, false}; }
    /// "/objects/3/components/0/speed"; "/" for the whole document.
    std::string render() const;
};

/// Escapes one reference token of a JSON pointer ("~" as "~0", "/" as "~1").
std::string escapePointerToken(std::string_view token);

/// Replaces control characters so that a message stays on one line of a terminal.
std::string printable(std::string_view text);

/// Collects the problems of one load.
class ProblemList {
public:
    explicit ProblemList(DataProblems& out) : out_(out) {}
    void add(const std::string& file, std::string pointer, const std::string& message) {
        out_.push_back(DataProblem{file, std::move(pointer), printable(message)});
    }
    void add(const std::string& file, const Where& where, const std::string& message) {
        add(file, where.render(), message);
    }
    size_t count() const { return out_.size(); }
    DataProblems& all() { return out_; }

private:
    DataProblems& out_;
};

}  // namespace iron::data
