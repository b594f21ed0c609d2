// Running the real `ironshift` program as a player or a designer would, and reading what it said.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace iron::e2e {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// A folder of its own for one test, removed at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

/// Starts `program` (no shell between) with `args` in an environment holding only HOME inside
/// `dir`, `env` and the sanitizers' settings, waits for it and collects what it printed.
ProgramRun run(const TempDir& dir, const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env = {});
/// The game itself.
ProgramRun ironshift(const TempDir& dir, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env = {});

/// The game with a display: `ironshift ARGS` under Xvfb (a 1280 x 720 screen), drawn by Mesa's
/// software OpenGL.
ProgramRun ironshiftInWindow(const TempDir& dir, const std::vector<std::string>& args);

/// The line of `text` that starts with `prefix`, without the prefix.
std::optional<std::string> lineAfter(const std::string& text, const std::string& prefix);

/// A battle's "result:" line as `sim` prints it.
struct BattleResult {
    std::string outcome;
    int kills = 0, total = 0, coins = 0, cash = 0, coinsAdded = 0;
};
/// The result line of `out`; nothing when there is none or it is not in its form.
std::optional<BattleResult> parseResult(const std::string& out);

/// The labels of the buttons a recording pressed, each with how often.
std::map<std::string, int> pressesIn(const std::filesystem::path& recording);

}  // namespace iron::e2e
