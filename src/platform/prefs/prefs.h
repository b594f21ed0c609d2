// The preferences store: the persistent map from text key to 32-bit integer the game saves in.
//
// What it offers: `read(key, default)` and `write(key, value)`, the whole interface the game's
// components use; `commitTogether` for the writes of one game operation (a battle's payout
// and unlock, a garage purchase); `entries()` for the command line's `prefs list`.
//
// Who calls it, when: the game's components, on the main thread only, from frame callbacks
// and button handlers, through `PrefsStore::shared()`. The app opens the player's store at
// start-up and makes it the shared one; tests set their own. Until someone does, the shared
// store is an empty in-memory one, so no test ever touches the player's file by accident.
//
// What it keeps: nothing in memory. Every read goes to the database, every write is committed
// (and synced) before it returns, so later reads in this run, later runs and other processes
// see it. A read never writes its default. Values are not checked against what the game
// expects (a "Mode" of 7 is returned as 7); that is the reader's business.
//
// On disk: one SQLite file in WAL mode, one table (key TEXT PRIMARY KEY, value INTEGER), only
// bound parameters. The file is readable and writable by its owner only. A file that is not a
// preferences database, or a damaged one, is moved aside to `<name>.damaged-<UTC time>` (never
// deleted, never over an earlier copy), an error line in the log says where it went, and a
// fresh store starts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace iron {

/// Thrown by a read or write the database refused after the store opened (disk full, I/O
/// error, the file damaged while in use). The message names the file and SQLite's reason.
class PrefsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One stored key and its value, as `PrefsStore::entries()` lists them.
struct PrefsEntry {
    std::string key;
    int32_t value = 0;
    bool operator==(const PrefsEntry&) const = default;
};

/// The key of a key family: the prefix immediately followed by the number's decimal digits,
/// no separator, no sign, no leading zeros ("GunUnlcked" and 10 give "GunUnlcked10").
/// `number` must not be negative; a negative one fails the assertion and, when the handler
/// returns, gives the key of 0.
std::string composedKey(std::string_view prefix, int number);

/// Reads one environment variable; returns null when it is unset. Injected so tests never
/// depend on the real environment.
using EnvLookup = std::function<const char*(const char* name)>;

/// Where the store lives: `explicitPath` (the command line's `--prefs`) when not empty, else
/// $IRONSHIFT_PREFS, else $XDG_DATA_HOME/ironshift/prefs.sqlite3, else
/// $HOME/.local/share/ironshift/prefs.sqlite3. Empty variables count as unset, and a relative
/// XDG_DATA_HOME is ignored, as the XDG base-directory rules say. Returns an empty path when
/// none of these is known (no HOME).
std::filesystem::path resolvePrefsPath(std::string_view explicitPath, const EnvLookup& getEnv);

class PrefsStore {
  public:
    /// Opens the store at `path`, creating its directory and the file as needed, and moving a
    /// damaged file aside (see the top of this header). Returns null and sets `error` to a
    /// message naming the path and the reason when the location cannot be used (a directory
    /// that cannot be created, a file that cannot be written, no room). For the command line.
    /// Several games may open the same store, even one that does not exist yet, at once: each
    /// waits up to 2 s for another's lock, and when they find the same damaged file only that
    /// file is moved aside, once, never the fresh store one of them started in its place.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& path, std::string& error);

    /// Like `open`, but when the location cannot be used, logs an error saying so and returns
    /// an in-memory store whose `notSaved` gives the reason: the game plays on, and nothing of
    /// this run is kept. For the game.
    static std::unique_ptr<PrefsStore> openOrInMemory(const std::filesystem::path& path);

    /// An empty store that lives as long as the object and touches no file.
    static std::unique_ptr<PrefsStore> inMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The stored value of `key`, or `defaultValue` when the key has never been written (or
    /// holds something that is not a 32-bit integer, which only outside tools can put there).
    int32_t read(std::string_view key, int32_t defaultValue);

    /// Stores `value` under `key`, replacing any earlier value; committed before it returns,
    /// unless inside `commitTogether`, whose end commits it.
    void write(std::string_view key, int32_t value);

    /// Runs `work`, whose writes land together when it returns and not at all when it throws
    /// (the exception goes on to the caller). Reads inside see the work's own writes. The
    /// outermost call holds the store's write lock from its start to its end (waiting for it
    /// as `open` says), so its reads see the latest writes of every process and no other
    /// process writes in between: a read, a decision and a write inside it (a wallet change,
    /// a purchase that checks ownership first) are one step. Nests: an inner call that throws
    /// undoes only its own writes, if the outer work catches it.
    void commitTogether(const std::function<void()>& work);

    /// Empty while everything the game wrote is kept; otherwise why something was not: the
    /// location could not be used and this is the in-memory stand-in (`openOrInMemory`), or
    /// the database refused a write or a joint commit (disk full, locked too long). Kept for
    /// the rest of the store's life, so a run is never reported as saved when it was not.
    const std::string& notSaved() const { return notSaved_; }

    /// Every stored key with its value, ordered by key.
    std::vector<PrefsEntry> entries();

    /// The file this store keeps; empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }

    /// Where the damaged file found at this path was moved at open, if one was; so the game
    /// can tell the player.
    const std::optional<std::filesystem::path>& damagedCopy() const { return damagedCopy_; }

    /// Runs `hook` after every commit that reached a store's file (a write outside
    /// `commitTogether`, or the end of the outermost one); the browser build copies the file
    /// into the browser's storage there. Empty: nothing runs. Process-wide, main thread.
    static void setAfterCommit(std::function<void()> hook);

    /// The store the game's components use. An empty in-memory store until `setShared`.
    static PrefsStore& shared();
    /// Makes `store` the shared store (app start-up, tests); returns the previous one.
    static std::unique_ptr<PrefsStore> setShared(std::unique_ptr<PrefsStore> store);
    /// Tests: the shared store becomes a fresh, empty in-memory one.
    static void resetShared();

  private:
    PrefsStore(sqlite3* db, std::filesystem::path path);
    /// Prepares the cached statements; returns SQLite's result code.
    int prepareStatements();
    /// Throws the PrefsError for `what`; the reason is SQLite's last message unless given.
    [[noreturn]] void fail(std::string_view what, std::string reason = {}) const;
    /// Like `fail`, for a change that was not kept: `notSaved` says so from now on.
    [[noreturn]] void failToKeep(std::string_view what, std::string reason = {});
    void noteNotSaved(const std::string& why);
    /// Ends a `commitTogether` level whose work threw, undoing its writes.
    void undo(bool outermost);
    /// A commit reached the file: runs the after-commit hook.
    void committed() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* readStatement_ = nullptr;
    sqlite3_stmt* writeStatement_ = nullptr;
    sqlite3_stmt* entriesStatement_ = nullptr;
    int batchDepth_ = 0;
    std::string notSaved_;
    std::filesystem::path path_;
    std::optional<std::filesystem::path> damagedCopy_;
};

}  // namespace iron
