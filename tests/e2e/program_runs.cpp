// Spawning the program with a clean environment and files for its output.
#include "e2e/program_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace iron::e2e {

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ironshift-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::create_directories(path_ / "home");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

ProgramRun run(const TempDir& dir, const std::string& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env) {
    static int counter = 0;
    const std::string tag = std::to_string(++counter);
    const std::string outPath = (dir / ("stdout" + tag)).string(),
                      errPath = (dir / ("stderr" + tag)).string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars = {"HOME=" + (dir / "home").string()};
    // Sanitizer runs pass their settings on (the suppressions of the display libraries).
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name); value && !env.count(name))
            vars.push_back(std::string(name) + "=" + value);
    for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);

    ProgramRun result;
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        result.err = "could not start " + program;
        return result;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = readAll(outPath);
    result.err = readAll(errPath);
    return result;
}

ProgramRun ironshift(const TempDir& dir, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env) {
    return run(dir, IRONSHIFT_PROGRAM, args, env);
}

ProgramRun ironshiftInWindow(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> words = {"-a", "-s", "-screen 0 1280x720x24", IRONSHIFT_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    const char* path = std::getenv("PATH");
    const std::map<std::string, std::string> env = {{"PATH", path ? path : "/usr/bin:/bin"},
                                                    {"LIBGL_ALWAYS_SOFTWARE", "1"}};
    ProgramRun r;
    for (int attempt = 0; attempt < 3; ++attempt) {
        r = run(dir, XVFB_RUN, words, env);
        if (r.status == 0) break;
        // Two failures say nothing about the game, and the run is made again. Several tests at
        // once may pick the same free display number, and one X server then fails to start.
        // And a sanitizer run's leak check, made as the game exits, has been seen (rarely) to
        // crash in the checker's own code, with the GL driver's idle threads still to stop;
        // a real leak or memory fault is reported otherwise and still fails the run.
        const bool noServer = r.err.find("Xvfb failed to start") != std::string::npos;
        const bool checkerCrashed = r.err.find("Tracer caught signal") != std::string::npos;
        if (!noServer && !checkerCrashed) break;
        std::fprintf(stderr, "made again: %s\n",
                     noServer ? "no X server started" : "the leak checker crashed at exit");
    }
    return r;
}

std::optional<std::string> lineAfter(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return std::nullopt;
}

std::optional<BattleResult> parseResult(const std::string& out) {
    auto line = lineAfter(out, "result: ");
    if (!line) return std::nullopt;
    static const std::regex form(
        R"(^(win|time-up|destroyed) kills=(\d+)/(\d+) coins=(\d+) time=\d+:[0-5]\d cash=\+(\d+) coins=\+(\d+)$)");
    std::smatch m;
    if (!std::regex_match(*line, m, form)) return std::nullopt;
    return BattleResult{
        m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
}

std::map<std::string, int> pressesIn(const std::filesystem::path& recording) {
    std::map<std::string, int> presses;
    std::ifstream in(recording);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string frame, kind, x, y, label;
        if (words >> frame >> kind >> x >> y >> label && kind == "press") ++presses[label];
    }
    return presses;
}

}  // namespace iron::e2e
