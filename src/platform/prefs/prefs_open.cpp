// Finding and opening the preferences file: directories, owner-only mode, WAL, and moving a
// damaged file aside so the player keeps a copy and the game starts fresh.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace iron {
namespace fs = std::filesystem;
namespace {

/// Marks a database as ours ("IRON"), so a database of another program given by mistake is
/// refused rather than written into or moved aside.
constexpr int kApplicationId = 0x49524F4E;

/// How long a game waits for another one's lock on the store before giving up.
constexpr int kBusyMilliseconds = 2000;

// STRICT and the CHECK refuse anything but a 32-bit integer, also from outside tools.
constexpr const char* kCreateSql =
    "PRAGMA application_id = 1230131022;"
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)"
    ") STRICT, WITHOUT ROWID;";
static_assert(kApplicationId == 1230131022);

/// How an attempt to open the file went.
enum class Verdict {
    Ready,     // a usable store
    Damaged,   // not a database, or a damaged one: move it aside and start fresh
    Unusable,  // the location cannot be used (and the file, if any, is left as it is)
};

/// Which file a path named when it was opened: the same path may name a newer file later.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct Attempt {
    sqlite3* db = nullptr;  // set when Ready
    Verdict verdict = Verdict::Unusable;
    std::string reason;
    FileIdentity file = {};  // the file that was opened and judged
};

bool meansDamaged(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string errnoText(int error) {
    return std::strerror(error);
}

/// Creates the missing directories of `dir` one by one, each owner-only, as the XDG
/// base-directory rules ask for data directories.
bool makeDirectories(const fs::path& dir, std::string& reason) {
    std::error_code ec;
    if (dir.empty() || fs::is_directory(dir, ec)) return true;
    if (dir.has_parent_path() && dir.parent_path() != dir &&
        !makeDirectories(dir.parent_path(), reason))
        return false;
    if (::mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && fs::is_directory(dir, ec)))
        return true;
    reason = "cannot create the directory " + dir.string() + ": " +
             errnoText(errno == EEXIST ? ENOTDIR : errno);
    return false;
}

/// Makes sure `path` is a regular file we can write, created empty with mode 0600 when
/// missing; an existing one is narrowed to 0600. SQLite gives its -wal and -shm files the
/// mode of the database file, so they follow. `file` says which file it was.
bool prepareFile(const fs::path& path, FileIdentity& file, std::string& reason) {
    // O_NONBLOCK: a FIFO at the path must not hang the game.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        reason = errnoText(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) reason = "not a regular file";
    file = {st.st_dev, st.st_ino};
    if (ok && (st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0)
        log::warning("preferences store " + path.string() +
                     ": cannot make it readable by its owner only: " + errnoText(errno));
    ::close(fd);
    return ok;
}

/// Runs `sql`, whose first row's first column is kept in `text` (when there is a row).
int queryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        text = t ? t : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

Attempt refuse(sqlite3* db, Verdict verdict, std::string reason) {
    sqlite3_close_v2(db);
    return {nullptr, verdict, std::move(reason), {}};
}

Attempt refuseWithSqlite(sqlite3* db, int rc) {
    return refuse(db, meansDamaged(rc) ? Verdict::Damaged : Verdict::Unusable, sqlite3_errmsg(db));
}

/// Whether the database holds no tables yet, and the application id it carries.
int readSchema(sqlite3* db, bool& empty, std::string& applicationId) {
    // One read, so both come from the same moment even while another game creates the table.
    std::string objects;
    const bool alone = sqlite3_get_autocommit(db) != 0;
    int rc = alone ? sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) : SQLITE_OK;
    if (rc == SQLITE_OK) rc = queryText(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = queryText(db, "SELECT count(*) FROM sqlite_schema", objects);
    if (alone && !sqlite3_get_autocommit(db)) {
        const int end = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = end;
    }
    empty = objects == "0";
    return rc;
}

/// Makes the table of a new store. Several games may start on a store that does not exist
/// yet at the same moment: the write lock is taken first (waiting for it), and whoever gets
/// it second finds the table made and leaves it.
Attempt createTable(sqlite3* db) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return refuseWithSqlite(db, rc);
    bool empty = false;
    std::string applicationId;
    rc = readSchema(db, empty, applicationId);
    if (rc == SQLITE_OK && empty) rc = sqlite3_exec(db, kCreateSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Read before the rollback, whose success would leave "not an error" in its place.
        std::string reason = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return refuse(db, meansDamaged(rc) ? Verdict::Damaged : Verdict::Unusable,
                      std::move(reason));
    }
    if (!empty && applicationId != std::to_string(kApplicationId))
        return refuse(db, Verdict::Unusable,
                      "it is an SQLite database of another program; leaving it untouched");
    return {db, Verdict::Ready, {}, {}};
}

/// Switches the file to WAL, keeping the mode it ends up in in `mode`. Changing the journal
/// mode does not wait for another game's lock the way reads and writes do (SQLite says busy
/// at once rather than risk a deadlock), so it is tried again for as long as a write waits.
int useWal(sqlite3* db, std::string& mode) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyMilliseconds);
    for (;;) {
        const int rc = queryText(db, "PRAGMA journal_mode = WAL", mode);
        if ((rc & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Checks and sets up a freshly opened connection: intact, ours (or empty), WAL for a file,
/// the table created when the database is new.
Attempt configure(sqlite3* db, bool onDisk) {
    sqlite3_extended_result_codes(db, 1);
    // Another process (the command line while the game runs) may hold the write lock briefly.
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    std::string text;
    if (onDisk) {
        int rc = queryText(db, "PRAGMA quick_check", text);
        if (rc != SQLITE_OK) return refuseWithSqlite(db, rc);
        if (text != "ok") return refuse(db, Verdict::Damaged, "integrity check: " + text);
    }
    bool fresh = false;
    std::string applicationId;
    int rc = readSchema(db, fresh, applicationId);
    if (rc != SQLITE_OK) return refuseWithSqlite(db, rc);
    if (!fresh && applicationId != std::to_string(kApplicationId))
        return refuse(db, Verdict::Unusable,
                      "it is an SQLite database of another program; leaving it untouched");
    if (onDisk) {
        rc = useWal(db, text);
        if (rc != SQLITE_OK) return refuseWithSqlite(db, rc);
        if (text != "wal")
            log::warning("preferences store: this file system does not allow WAL; using " + text);
        // Synced at every commit: a purchase the player saw land survives a power cut too.
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return refuseWithSqlite(db, rc);
    }
    if (fresh) return createTable(db);
    return {db, Verdict::Ready, {}, {}};
}

/// Opens and judges the file at `path`, whose directory exists.
Attempt openFile(const fs::path& path) {
    std::string reason;
    FileIdentity file;
    if (!prepareFile(path, file, reason)) return {nullptr, Verdict::Unusable, reason, {}};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite quietly opens a file for reading only when it cannot open it for writing. The
    // file was just opened for writing, so the path names another one since: another game
    // moved the damaged file aside and is starting a fresh store. Every write would fail, so
    // this attempt is refused, and the caller, finding the path changed, opens it again.
    Attempt a;
    if (rc != SQLITE_OK)
        a = refuseWithSqlite(db, rc);
    else if (sqlite3_db_readonly(db, "main") == 1)
        a = refuse(db, Verdict::Unusable, "it can only be read");
    else
        a = configure(db, true);
    a.file = file;
    return a;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    return fs::path(p.string() + std::string(suffix));
}

/// The file `path` names now; empty when there is none.
FileIdentity identityOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

/// Holds an advisory lock on a directory while it lives: the games starting on one store open
/// and judge it one at a time, and move a damaged one aside one at a time. Without the lock
/// (a directory that cannot be opened) the identity checks still keep the window tiny.
class DirectoryLock {
  public:
    explicit DirectoryLock(const fs::path& dir)
        : fd_(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~DirectoryLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

  private:
    int fd_;
};

enum class Moved { Aside, AlreadyGone, Failed };

/// Moves the damaged file `found` at `path`, and its -wal and -shm files, to a name no
/// earlier copy has. When `path` no longer names `found` (another game moved it aside and
/// may have started a fresh store there since), nothing is moved: the newer file is never
/// taken for the damaged one. SQLite removes the -wal and -shm files when the last
/// connection closes; they are still there when another process has the file open, and a
/// -wal left behind would be replayed into the fresh store. They go first: while the damaged
/// file still stands at `path` they can only be its own, but once it is gone another game may
/// start a fresh store there at once, and the -wal and -shm it makes must stay with it. The
/// caller holds the directory's lock.
Moved moveAside(const fs::path& path, FileIdentity found, fs::path& dest, std::string& reason) {
    constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
    if (identityOf(path) != found) return Moved::AlreadyGone;
    const std::string base = path.string() + ".damaged-" + utcStamp();
    for (int n = 1;; ++n) {
        dest = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool taken = present(dest);
        for (auto suffix : kCompanions) taken = taken || present(withSuffix(dest, suffix));
        if (!taken) break;
    }
    std::error_code ec;
    std::vector<std::string_view> moved;
    for (auto suffix : kCompanions) {
        if (ec || !present(withSuffix(path, suffix))) continue;
        fs::rename(withSuffix(path, suffix), withSuffix(dest, suffix), ec);
        if (!ec) moved.push_back(suffix);
    }
    if (!ec) fs::rename(path, dest, ec);
    if (ec) {
        reason = "cannot move it aside to " + dest.string() + ": " + ec.message();
        // The damaged file stays where it was, with its own -wal and -shm.
        std::error_code back;
        for (auto suffix : moved)
            fs::rename(withSuffix(dest, suffix), withSuffix(path, suffix), back);
        return Moved::Failed;
    }
    return Moved::Aside;
}

}  // namespace

fs::path resolvePrefsPath(std::string_view explicitPath, const EnvLookup& getEnv) {
    auto variable = [&](const char* name) -> std::string {
        const char* value = getEnv ? getEnv(name) : nullptr;
        return value ? value : "";
    };
    if (!explicitPath.empty()) return fs::path(explicitPath);
    if (auto fromEnv = variable("IRONSHIFT_PREFS"); !fromEnv.empty()) return fs::path(fromEnv);
    const fs::path tail = fs::path("ironshift") / "prefs.sqlite3";
    if (fs::path data = variable("XDG_DATA_HOME"); data.is_absolute()) return data / tail;
    if (auto home = variable("HOME"); !home.empty())
        return fs::path(home) / ".local" / "share" / tail;
    return {};
}

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& path, std::string& error) {
    if (path.empty()) {
        error = "no place for the preferences store: HOME is not set";
        return nullptr;
    }
    std::string reason;
    if (!makeDirectories(path.parent_path(), reason)) {
        error = "cannot use the preferences store " + path.string() + ": " + reason;
        return nullptr;
    }
    std::optional<fs::path> damagedCopy;
    // The file as found; a fresh one after moving it aside; and, when another game moved the
    // same damaged file first, the store that game started.
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        // While one game reads a damaged file, no other moves it aside: SQLite finds a file's
        // journal by its name, so a game still reading the moved file would take the journal
        // of the fresh store started at the path for its own, play it back into the damaged
        // copy and undo the fresh store's first write.
        DirectoryLock lock(path.parent_path());
        Attempt a = openFile(path);
        if (a.verdict == Verdict::Ready) {
            std::unique_ptr<PrefsStore> store(new PrefsStore(a.db, path));
            int rc = store->prepareStatements();
            if (rc == SQLITE_OK) {
                store->damagedCopy_ = damagedCopy;
                return store;
            }
            // Our mark but not our table: someone reshaped it. Treated like damage.
            bool reshaped = (rc & 0xff) == SQLITE_ERROR;
            a.verdict = meansDamaged(rc) || reshaped ? Verdict::Damaged : Verdict::Unusable;
            a.reason = sqlite3_errmsg(store->db_);
        }
        // Another game moved the file aside while this one opened it: open the one there now.
        if (attempt < kAttempts && a.file != FileIdentity{} && identityOf(path) != a.file) continue;
        if (a.verdict == Verdict::Unusable || attempt == kAttempts) {
            error = "cannot use the preferences store " + path.string() + ": " + a.reason;
            return nullptr;
        }
        fs::path dest;
        switch (moveAside(path, a.file, dest, reason)) {
            case Moved::AlreadyGone:
                continue;
            case Moved::Failed:
                error = "the preferences store " + path.string() + " cannot be read (" + a.reason +
                        ") and " + reason;
                return nullptr;
            case Moved::Aside:
                damagedCopy = dest;
                log::error("the preferences store " + path.string() + " could not be read (" +
                           a.reason + "); it was moved to " + dest.string() +
                           " and a fresh store was started");
        }
    }
}

std::unique_ptr<PrefsStore> PrefsStore::openOrInMemory(const fs::path& path) {
    std::string error;
    if (auto store = open(path, error)) return store;
    log::error(error + "; playing on with an in-memory store, so nothing of this run is saved");
    auto standIn = inMemory();
    standIn->noteNotSaved(error);
    return standIn;
}

std::unique_ptr<PrefsStore> PrefsStore::inMemory() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Attempt a = rc == SQLITE_OK ? configure(db, false) : refuseWithSqlite(db, rc);
    if (a.verdict == Verdict::Ready) {
        std::unique_ptr<PrefsStore> store(new PrefsStore(a.db, {}));
        if (store->prepareStatements() == SQLITE_OK) return store;
        a.reason = sqlite3_errmsg(store->db_);
    }
    throw PrefsError("cannot start an in-memory preferences store: " + a.reason);
}

}  // namespace iron
