// The ad doubles' journal: the calls the game made, in order, in lines that keep their room.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

/// What the game asked of the doubles, in order, all networks in one list:
/// "adUnits.initialise", "banner.load", "interstitial.isLoaded", "video.show rewardedVideo", ...
///
/// Read like a list of strings. Clearing keeps every line's room, and `reserve` makes room up
/// front, so a long headless run that writes and clears it makes no heap allocation for it.
class AdCallJournal {
  public:
    using value_type = std::string;
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;

    AdCallJournal() = default;
    AdCallJournal(std::initializer_list<std::string_view> calls) {
        for (std::string_view c : calls) add(c);
    }

    /// Appends the call `head` followed by `tail` (a placement, a location).
    void add(std::string_view head, std::string_view tail = {}) {
        if (size_ == lines_.size()) lines_.emplace_back();
        lines_[size_++].assign(head).append(tail);
    }
    void clear() { size_ = 0; }
    /// Room for `calls` lines of up to `length` characters each.
    void reserve(size_t calls, size_t length) {
        lines_.reserve(calls);
        while (lines_.size() < calls) lines_.emplace_back().reserve(length);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::string& operator[](size_t i) const { return lines_[i]; }
    const_iterator begin() const { return lines_.begin(); }
    const_iterator end() const { return lines_.begin() + std::ptrdiff_t(size_); }

    friend bool operator==(const AdCallJournal& a, const AdCallJournal& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

  private:
    std::vector<std::string> lines_;  // the first `size_` are the journal, the rest spare room
    size_t size_ = 0;
};

}  // namespace iron
