// OptionReader: walks a command's options (`--name [value]`) and reads their values, with the
// messages every command gives for a missing or wrong one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iron::app {

class OptionReader {
public:
    explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

    /// Moves to the next option word; false when there is none.
    bool next();
    const std::string& word() const { return word_; }

    /// Takes the word after the option into `into`. Returns an error message such as
    /// "--record needs a file" when there is none or it is empty (`what`: "a file"), else empty.
    std::string text(std::string& into, std::string_view what);
    /// Takes a whole number from `lo` to `hi`; otherwise the message
    /// "--mode takes a whole number from 1 to 3".
    std::string number(std::optional<int32_t>& into, int32_t lo, int32_t hi);
    /// Takes `count` whole numbers from `lo` to `hi` in one word, split by `separator`
    /// ("844x390", "0,0,132,63"); otherwise the message "--window takes WIDTHxHEIGHT, each a
    /// whole number from 200 to 8192" (`shape`: "WIDTHxHEIGHT").
    std::string numbers(std::vector<int32_t>& into, size_t count, char separator, int32_t lo,
                        int32_t hi, std::string_view shape);

    /// The battle every command can go straight into: `--mode` (1-3), `--level`, `--vehicle`.
    /// True when the current word is one of them; its value, or the message for a wrong one
    /// in `problem`.
    bool battleChoice(std::optional<int32_t>& mode, std::optional<int32_t>& level,
                      std::optional<int32_t>& vehicle, std::string& problem);

  private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
    std::string word_;
};

}  // namespace iron::app
