// Reading option values for the commands.
#include "app/option_reader.h"

#include "app/cli.h"

namespace iron::app {

// Walks a command's words with one cursor that every reader shares. Once next has made a word the
// current option, a reader takes the word after it as the value and names the option in its
// message. An empty message means success, and on failure the caller's target keeps its old value.
bool OptionReader::next() {
    if (next_ >= args_.size()) return false;
    word_ = args_[next_++];
    return true;
}

std::string OptionReader::text(std::string& into, std::string_view what) {
    if (next_ >= args_.size() || args_[next_].empty()) {
        // An empty value is used up as well, so the cursor moves past it.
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

bool OptionReader::battleChoice(std::optional<int32_t>& mode, std::optional<int32_t>& level,
                                std::optional<int32_t>& vehicle, std::string& problem) {
    if (word_ == "--mode")
        problem = number(mode, 1, 3);
    else if (word_ == "--level")
        problem = number(level, 1, 1000);
    else if (word_ == "--vehicle")
        problem = number(vehicle, 0, 1000);
    else
        return false;
    return true;
}

std::string OptionReader::numbers(std::vector<int32_t>& into, size_t count, char separator,
                                  int32_t lo, int32_t hi, std::string_view shape) {
    std::vector<int32_t> found;
    bool ok = next_ < args_.size();
    if (ok) {
        std::string_view word = args_[next_++];
        for (size_t start = 0; ok;) {
            size_t cut = word.find(separator, start);
            // On the last piece cut is npos, and substr shortens the oversized length to the end
            // of the word. "844x390" gives 844, then 390.
            std::optional<int32_t> n = parseInt32(word.substr(start, cut - start));
            ok = n && *n >= lo && *n <= hi;
            if (ok) found.push_back(*n);
            if (cut == std::string_view::npos) break;
            start = cut + 1;
        }
        // Too few or too many numbers fail as well: "844" alone is refused when two are wanted.
        ok = ok && found.size() == count;
    }
    if (!ok)
        return word_ + " takes " + std::string(shape) + ", each a whole number from " +
               std::to_string(lo) + " to " + std::to_string(hi);
    into = std::move(found);
    return {};
}

}  // namespace iron::app
