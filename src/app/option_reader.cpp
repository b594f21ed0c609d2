// Reading option values for the commands.
#include "app/option_reader.h"

#include "app/cli.h"

namespace iron::app {

bool OptionReader::next() {
    if (next_ >= args_.size()) return false;
    word_ = args_[next_++];
    return true;
}

std::string OptionReader::text(std::string& into, std::string_view what) {
    if (next_ >= args_.size() || args_[next_].empty()) {
        if (next_ < args_.size()) ++next_;
        return word_ + " needs " + std::string(what);
    }
    into = args_[next_++];
    return {};
}

std::string OptionReader::number(std::optional<int32_t>& into, int32_t lo, int32_t hi) {
    std::optional<int32_t> n;
    if (next_ < args_.size()) n = parseInt32(args_[next_++]);
    if (!n || *n < lo || *n > hi)
        return word_ + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    into = n;
    return {};
}

}  // namespace iron::app
