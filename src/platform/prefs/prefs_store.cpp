// Reads, writes and joint commits of the preferences store, and the process-wide store.
#include <sqlite3.h>

#include <limits>
#include <utility>

#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace iron {
namespace {

constexpr const char* kReadSql = "SELECT value FROM prefs WHERE key = ?1";
constexpr const char* kWriteSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kEntriesSql = "SELECT key, value FROM prefs ORDER BY key";

/// Puts a cached statement back to its unbound, unstepped state when the call is done, on
/// every path out of it.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

int bindKey(sqlite3_stmt* statement, std::string_view key) {
    IRON_ASSERT(key.size() <= size_t(std::numeric_limits<int>::max()), "key too long");
    // An empty string_view may carry a null pointer, which SQLite would bind as NULL.
    return sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), int(key.size()),
                             SQLITE_STATIC);
}

/// Column `column` as a 32-bit integer, or nothing when it holds anything else. Our table
/// refuses such values; an outside tool that rebuilt it could still put them there.
std::optional<int32_t> int32Column(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 v = sqlite3_column_int64(statement, column);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(v);
}

std::unique_ptr<PrefsStore>& sharedSlot() {
    static std::unique_ptr<PrefsStore> store = PrefsStore::inMemory();
    return store;
}

}  // namespace

std::string composedKey(std::string_view prefix, int number) {
    IRON_ASSERT(number >= 0, "a composed key takes a number of 0 or more");
    if (number < 0) number = 0;
    std::string key(prefix);
    key += std::to_string(number);
    return key;
}

PrefsStore::PrefsStore(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

PrefsStore::~PrefsStore() {
    sqlite3_finalize(readStatement_);
    sqlite3_finalize(writeStatement_);
    sqlite3_finalize(entriesStatement_);
    sqlite3_close_v2(db_);
}

int PrefsStore::prepareStatements() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {{kReadSql, &readStatement_},
                                                                 {kWriteSql, &writeStatement_},
                                                                 {kEntriesSql, &entriesStatement_}};
    for (auto [sql, slot] : statements) {
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

void PrefsStore::fail(std::string_view what, std::string reason) const {
    if (reason.empty()) reason = sqlite3_errmsg(db_);
    std::string where = path_.empty() ? std::string("(in memory)") : path_.string();
    throw PrefsError("preferences store " + where + ": cannot " + std::string(what) + ": " +
                     reason);
}

void PrefsStore::noteNotSaved(const std::string& why) {
    if (notSaved_.empty()) notSaved_ = why;
}

void PrefsStore::failToKeep(std::string_view what, std::string reason) {
    try {
        fail(what, std::move(reason));
    } catch (const PrefsError& e) {
        noteNotSaved(e.what());
        throw;
    }
}

void PrefsStore::undo(bool outermost) {
    --batchDepth_;
    // Undo errors are not reported: the work's own exception is the one that matters, and a
    // failed rollback leaves nothing committed either.
    sqlite3_exec(db_, outermost ? "ROLLBACK" : "ROLLBACK TO together; RELEASE together", nullptr,
                 nullptr, nullptr);
}

int32_t PrefsStore::read(std::string_view key, int32_t defaultValue) {
    StatementUse use(readStatement_);
    if (bindKey(readStatement_, key) != SQLITE_OK) fail("read");
    int rc = sqlite3_step(readStatement_);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) fail("read");
    if (auto value = int32Column(readStatement_, 0)) return *value;
    log::warning("preferences store: a stored value is not a 32-bit integer; using the default");
    return defaultValue;
}

void PrefsStore::write(std::string_view key, int32_t value) {
    StatementUse use(writeStatement_);
    if (bindKey(writeStatement_, key) != SQLITE_OK ||
        sqlite3_bind_int(writeStatement_, 2, value) != SQLITE_OK)
        failToKeep("write");
    if (sqlite3_step(writeStatement_) != SQLITE_DONE) failToKeep("write");
    if (batchDepth_ == 0) committed();
}

namespace {
std::function<void()>& afterCommitHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void PrefsStore::setAfterCommit(std::function<void()> hook) {
    afterCommitHook() = std::move(hook);
}

void PrefsStore::committed() const {
    if (!path_.empty() && afterCommitHook()) afterCommitHook()();
}

void PrefsStore::commitTogether(const std::function<void()>& work) {
    // The outermost level takes the write lock up front (BEGIN IMMEDIATE): a work that reads a
    // wallet and then writes it cannot be refused halfway because another process wrote in
    // between, and it reads what that process wrote. Inner levels are savepoints, so they can
    // be undone on their own.
    const bool outermost = batchDepth_ == 0;
    const char* begin = outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT together";
    if (sqlite3_exec(db_, begin, nullptr, nullptr, nullptr) != SQLITE_OK) failToKeep(begin);
    ++batchDepth_;
    try {
        work();
    } catch (const PrefsError& e) {
        // The store failing the work (a read it refused) drops the game's change with it.
        undo(outermost);
        noteNotSaved(e.what());
        throw;
    } catch (...) {
        undo(outermost);
        throw;
    }
    --batchDepth_;
    if (sqlite3_exec(db_, outermost ? "COMMIT" : "RELEASE together", nullptr, nullptr, nullptr) ==
        SQLITE_OK) {
        if (outermost) committed();
        return;
    }
    std::string reason = sqlite3_errmsg(db_);
    if (outermost && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    failToKeep(outermost ? "commit the writes together" : "release a savepoint", reason);
}

std::vector<PrefsEntry> PrefsStore::entries() {
    StatementUse use(entriesStatement_);
    std::vector<PrefsEntry> out;
    int rc;
    while ((rc = sqlite3_step(entriesStatement_)) == SQLITE_ROW) {
        auto value = int32Column(entriesStatement_, 1);
        if (!value) continue;  // reads as absent, as `read` treats it
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(entriesStatement_, 0));
        int size = sqlite3_column_bytes(entriesStatement_, 0);
        out.push_back({std::string(text ? text : "", size_t(size)), *value});
    }
    if (rc != SQLITE_DONE) fail("list the keys");
    return out;
}

PrefsStore& PrefsStore::shared() {
    return *sharedSlot();
}

std::unique_ptr<PrefsStore> PrefsStore::setShared(std::unique_ptr<PrefsStore> store) {
    IRON_ASSERT(store != nullptr, "the shared preferences store cannot be null");
    if (!store) store = inMemory();
    return std::exchange(sharedSlot(), std::move(store));
}

void PrefsStore::resetShared() {
    sharedSlot() = inMemory();
}

}  // namespace iron
