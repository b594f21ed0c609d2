// The balance runs: a child process a battle, its result handed back as text in a file.
#include "app/balance/balance_runs.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/game_setup.h"
#include "app/headless_game.h"
#include "bot/nav_grid.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"

namespace iron::app {

namespace {

namespace fs = std::filesystem;

/// The scenery is mapped this far around the origin, in cells of a metre.
constexpr float kMapHalfExtent = 150;
// With the extent above this makes 300 by 300 cells. readResultText refuses more than 4096 a side,
// so a cell of 0.05 m, 6000 a side, would make the results unreadable.
constexpr float kMapCell = 1;

// Two decimals keep positions to a centimetre and times to a hundredth of a second; finer digits
// do not survive the trip through the file.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    return buf;
}

// One line a list: the name, then x and z in turn. The height is dropped, and readPoints puts 0 in
// its place.
void points(std::ostream& out, const char* name, const std::vector<Vec3>& list) {
    out << name;
    for (const Vec3& p : list) out << ' ' << number(p.x) << ' ' << number(p.z);
    out << '\n';
}

bool readPoints(std::istream& in, std::vector<Vec3>& list) {
    float x = 0, z = 0;
    while (in >> x >> z) list.push_back({x, 0, z});
    // The loop ends at the first failed read. At the end of the line that is success, also for an
    // empty list; a word that is no number stops it earlier and fails.
    return in.eof();
}

SceneryMap mapScenery(Scene& scene) {
    NavGrid grid;
    grid.build(scene, kMapHalfExtent, kMapCell, 0);
    SceneryMap map;
    map.cell = kMapCell;
    map.origin = -kMapHalfExtent;
    map.size = int(2 * kMapHalfExtent / kMapCell);
    map.solid.assign(size_t(map.size) * size_t(map.size), 0);
    for (int z = 0; z < map.size; ++z)
        for (int x = 0; x < map.size; ++x) {
            // The middle of the cell is tested, not its corner: cell 0 is asked at -149.5. One
            // blocked centre marks the whole square.
            const Vec3 centre{map.origin + (float(x) + 0.5f) * map.cell, 0,
                              map.origin + (float(z) + 0.5f) * map.cell};
            // Row by row along z, with x running fastest; resultText writes the cells in this same
            // order.
            map.solid[size_t(z) * size_t(map.size) + size_t(x)] = grid.blockedAt(centre) ? 1 : 0;
        }
    return map;
}

/// In the child: plays the job on a fresh in-memory store and returns what it did.
BalanceResult play(const BalanceJob& job, const std::string& assets) {
    registerAllComponents();
    // Set before the game runs, so the battle neither reads nor changes stored progress. It
    // replaces a store shared by the whole process, which is why play belongs in a child.
    PrefsStore::setShared(PrefsStore::inMemory());
    BalanceResult result;
    result.job = job;
    HeadlessGame game;
    game.mode = job.mode;
    game.level = job.level;
    game.vehicle = job.vehicle;
    game.seed = uint64_t(job.seed);
    // An idle job runs the same game without the bot, and robot form is then left off whatever the
    // job says.
    game.bot = !job.idle;
    game.robotFights = job.robot && !job.idle;
    game.quiet = true;
    game.track = true;
    if (job.mapScenery)
        game.atBattleStart = [&](Scene& scene) { result.scenery = mapScenery(scene); };
    std::ostringstream out, err;
    CommandContext ctx{{}, {}, out, err, [](const char*) -> const char* { return nullptr; }, {}};
    HeadlessRun run;
    const int status = runSimGame(ctx, game, assets, false, &run);
    if (run.end) result.end = *run.end;
    result.track = run.track;
    // A battle end is required of all runs, a good exit status of the bot's alone. A bot run can
    // therefore carry both an end and a problem.
    if (!run.end || (status != kExitOk && !job.idle)) {
        std::string why = err.str();
        // The prefix is 11 characters long, the number cut off here.
        if (why.rfind("ironshift: ", 0) == 0) why = why.substr(11);
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
        result.problem = why.empty() ? "the run ended without a battle's end" : why;
        // The result file holds one entry a line, so a line break inside the problem would be read
        // as a new entry.
        for (char& c : result.problem)
            if (c == '\n') c = ' ';
    }
    return result;
}

/// Starts a child that runs `work` with its standard output thrown away and its errors in
/// `errors`; returns its process id, or -1.
template <class Work>
pid_t spawnChild(const fs::path& errors, Work work) {
    // A fork copies unwritten buffers; without the flushes the same text could come out twice,
    // from parent and child.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = fork();
    // The parent leaves here with the child's id, or with -1 when no child was made. What follows
    // runs in the child alone.
    if (pid != 0) return pid;
    const int null = open("/dev/null", O_WRONLY);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // When a file could not be opened the child keeps the inherited stream and still does its
    // work.
    if (null >= 0) dup2(null, STDOUT_FILENO);
    if (err >= 0) dup2(err, STDERR_FILENO);
    // Failure is the starting value, so an exception below ends with code 1.
    int code = 1;
    // Nothing may escape: an exception would carry the child back into the parent's code, where it
    // would go on as a second parent.
    try {
        code = work() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
    }
    // _exit does not write out stdio buffers, so the error text just printed would be lost without
    // this.
    std::fflush(nullptr);
    // Straight out: the parent's buffers, handlers and objects are not the child's to end.
    _exit(code);
}

// Returns the last line that has text in it, as later lines replace earlier ones; empty when the
// file is missing or blank.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

/// A folder of its own for the runs' files, removed when done.
class RunFolder {
  public:
    RunFolder() {
        std::string pattern = (fs::temp_directory_path() / "ironshift-balance-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer. On
        // failure path_ stays empty, and that is what the callers test.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~RunFolder() {
        // The form with an error code does not throw for a failed removal, as a destructor must
        // not. Children end by _exit and never get here, so they cannot remove the folder under
        // the parent.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other still uses it.
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

// Writes the text that readResultText reads: a line an entry, its first word telling the kind. The
// job is not included, since the parent knows it. A change to a field here needs the same change
// there.
std::string resultText(const BalanceResult& r) {
    std::ostringstream out;
    const BattleEnd& e = r.end;
    if (!r.problem.empty()) out << "problem " << r.problem << '\n';
    // Fields are split at spaces, so an empty outcome would shift those after it; "none" holds its
    // place and is turned back on reading.
    out << "end " << (e.outcome.empty() ? "none" : e.outcome) << ' ' << e.kills << ' '
        << e.totalKills << ' ' << e.coins << ' ' << e.coinsThere << ' ' << number(e.time) << ' '
        << number(e.timeLeft) << ' ' << number(e.damageTaken) << ' ' << e.cashAdded << ' '
        << e.coinsAdded << ' ' << number(e.position.x) << ' ' << number(e.position.z) << '\n';
    points(out, "route", r.track.route);
    points(out, "kills", r.track.kills);
    points(out, "starts", r.track.enemyStarts);
    if (r.track.zone) points(out, "zone", {*r.track.zone});
    if (r.scenery.size > 0) {
        out << "scenery " << r.scenery.size << ' ' << number(r.scenery.cell) << ' '
            << number(r.scenery.origin) << ' ';
        // The cells form one unbroken word of 0 and 1, read back with a single extraction.
        for (uint8_t s : r.scenery.solid) out << char('0' + s);
        out << '\n';
    }
    return out.str();
}

// On false, r may be partly filled, so callers should hand in one they can throw away.
bool readResultText(const std::string& text, BalanceResult& r) {
    std::istringstream in(text);
    bool sawEnd = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "problem") {
            // The text starts after "problem ", 8 characters, and may itself hold spaces, so it is
            // cut from the line and not read as words.
            r.problem = line.size() > 8 ? line.substr(8) : std::string("unknown");
        } else if (kind == "end") {
            BattleEnd& e = r.end;
            float x = 0, z = 0;
            if (!(words >> e.outcome >> e.kills >> e.totalKills >> e.coins >> e.coinsThere >>
                  e.time >> e.timeLeft >> e.damageTaken >> e.cashAdded >> e.coinsAdded >> x >> z))
                return false;
            if (e.outcome == "none") e.outcome.clear();
            e.position = {x, 0, z};
            sawEnd = true;
        } else if (kind == "route") {
            if (!readPoints(words, r.track.route)) return false;
        } else if (kind == "kills") {
            if (!readPoints(words, r.track.kills)) return false;
        } else if (kind == "starts") {
            if (!readPoints(words, r.track.enemyStarts)) return false;
        } else if (kind == "zone") {
            std::vector<Vec3> zone;
            // The zone is a single place; none or several points make the text invalid.
            if (!readPoints(words, zone) || zone.size() != 1) return false;
            r.track.zone = zone[0];
        } else if (kind == "scenery") {
            SceneryMap& m = r.scenery;
            std::string cells;
            // The size is bounded before it is squared, and the word must have exactly that many
            // cells: size 300 needs 90000 characters.
            if (!(words >> m.size >> m.cell >> m.origin >> cells) || m.size <= 0 || m.size > 4096 ||
                cells.size() != size_t(m.size) * size_t(m.size))
                return false;
            m.solid.resize(cells.size());
            for (size_t i = 0; i < cells.size(); ++i) m.solid[i] = cells[i] == '1' ? 1 : 0;
        } else if (!kind.empty()) {
            return false;
        }
    }
    // A file cut short before its end line is refused, though the lines it holds were readable.
    return sawEnd;
}

std::vector<BalanceResult> runBalanceJobs(const std::vector<BalanceJob>& jobs, int parallel,
                                          const std::string& assets,
                                          const std::function<void(size_t, size_t)>& progress) {
    // Sized at once and filled by index, so the results keep the order of the jobs whichever child
    // finishes first.
    std::vector<BalanceResult> results(jobs.size());
    RunFolder folder;
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    auto fileOf = [&](size_t i, const char* what) {
        return folder.path() / (std::to_string(i) + what);
    };
    while (done < jobs.size()) {
        // Tops up the children to the limit. Without a folder nothing starts, and the jobs are
        // dealt with below.
        while (!folder.path().empty() && next < jobs.size() && int(running.size()) < parallel) {
            const size_t i = next++;
            results[i].job = jobs[i];
            const fs::path out = fileOf(i, ".result");
            // This body runs in the child, on its own copy of the parent's memory. What it finds
            // reaches the parent through the file alone.
            const pid_t pid = spawnChild(fileOf(i, ".errors"), [&] {
                const std::string text = resultText(play(jobs[i], assets));
                std::ofstream file(out, std::ios::trunc);
                file << text;
                file.close();
                return bool(file);
            });
            // A failed start settles its job at once and counts it as done, or the outer loop
            // would wait for a child that never was.
            if (pid < 0) {
                results[i].problem = "could not start a process for the run";
                ++done;
                continue;
            }
            running[pid] = i;
        }
        // With no child left to wait for, the loop must end here. The jobs not yet started get a
        // problem each, so none comes back without an explanation.
        if (running.empty()) {
            // No folder for the runs' files, or no process could be started.
            for (size_t i = next; i < jobs.size(); ++i) {
                results[i].job = jobs[i];
                results[i].problem = "no room for the runs' files";
            }
            break;
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        // Another child of this process may be the one that ended; it is not counted.
        if (it == running.end()) continue;
        const size_t i = it->second;
        running.erase(it);
        std::ifstream in(fileOf(i, ".result"));
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        BalanceResult read;
        // The job is filled in from the list because the file does not hold it, and `read`
        // replaces the whole entry.
        read.job = jobs[i];
        // Both are needed: exit code 0 and a text that reads completely. A partly read result is
        // dropped with `read`.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && readResultText(text, read)) {
            results[i] = std::move(read);
        } else {
            const std::string why = firstLine(fileOf(i, ".errors"));
            // The most telling cause comes first: a signal, then the child's last error line, then
            // a general sentence.
            results[i].problem = WIFSIGNALED(status) ? "the run's process ended on signal " +
                                                           std::to_string(WTERMSIG(status))
                                 : why.empty() ? "the run's process failed"
                                               : why;
        }
        ++done;
        if (progress) progress(done, jobs.size());
    }
    return results;
}

// Counts the menu's levels and vehicles in a child, so the registered components and the in-memory
// store do not stay behind in this process. Any failure on the way gives nothing.
std::optional<MenuCounts> surveyMenu(const std::string& assets) {
    RunFolder folder;
    if (folder.path().empty()) return std::nullopt;
    const fs::path out = folder.path() / "menu";
    const pid_t pid = spawnChild(folder.path() / "errors", [&] {
        registerAllComponents();
        PrefsStore::setShared(PrefsStore::inMemory());
        auto counts = menuCounts(assets);
        if (!counts) return false;
        std::ofstream file(out, std::ios::trunc);
        file << counts->levels << ' ' << counts->vehicles << '\n';
        file.close();
        return bool(file);
    });
    if (pid < 0) return std::nullopt;
    int status = 0;
    // Waits for this one child by its id. The file is opened after that, when its writer has ended
    // with code 0.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::ifstream in(out);
    MenuCounts counts;
    if (!(in >> counts.levels >> counts.vehicles)) return std::nullopt;
    return counts;
}

}  // namespace iron::app
