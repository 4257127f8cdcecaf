#include "engine/store/StoreDatabase.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/store/StoreText.h"

namespace engine {
namespace fs = std::filesystem;
using store_text::printable;
using store_text::quoted;
using store_text::say;

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// SQLite finds them by name, so they travel with the file when it is moved.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(fs::path p, std::string_view suffix) {
    p += suffix;
    return p;
}

std::string utf8(const fs::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

int prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Steps to the end and leaves the statement ready for its next use.
int run(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    while (rc == SQLITE_ROW) rc = sqlite3_step(s);
    sqlite3_reset(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Bytes exactly as stored: no encoding conversion, embedded NULs kept.
std::string columnBytes(sqlite3_stmt* s, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// The first column of the first row; empty when there is no row.
int firstText(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    int rc = prepare(db, sql, s);
    if (rc != SQLITE_OK) return rc;
    out.clear();
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = columnBytes(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

const char* typeName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real number";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "a blob";
        default: return "NULL";
    }
}

// A row written by another version or by hand: take what still makes sense as its kind.
std::optional<StoreValue> decode(sqlite3_stmt* s, std::string& why) {
    const std::string kind = columnBytes(s, 1);
    const int type = sqlite3_column_type(s, 2);
    if (kind == "int") {
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX) return StoreValue{static_cast<int>(v)};
            why = "integer out of range";
            return std::nullopt;
        }
        if (type == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(s, 2);
            if (d >= INT_MIN && d <= INT_MAX && d == std::trunc(d)) return StoreValue{static_cast<int>(d)};
            why = "not a whole number in range";
            return std::nullopt;
        }
    } else if (kind == "float") {
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const double d = sqlite3_column_double(s, 2);
            // Narrowing a finite double beyond the float range is undefined.
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
                why = "out of float range";
                return std::nullopt;
            }
            return StoreValue{static_cast<float>(d)};
        }
        // SQLite stores a NaN as NULL.
        if (type == SQLITE_NULL) return StoreValue{std::numeric_limits<float>::quiet_NaN()};
    } else if (kind == "text") {
        if (type != SQLITE_NULL) return StoreValue{columnBytes(s, 2)};
    } else {
        why = "unknown kind \"" + printable(kind) + "\"";
        return std::nullopt;
    }
    why = "kind " + kind + " but the value is " + typeName(type);
    return std::nullopt;
}

// Loads every entry of the progress table (none when there is no table yet).
int readRows(sqlite3* db, const fs::path& path, std::vector<std::pair<std::string, StoreValue>>& rows,
             std::vector<std::string>& notes) {
    std::string table;
    int rc = firstText(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'progress'", table);
    if (rc != SQLITE_OK || table.empty()) return rc;
    Statement select;
    rc = prepare(db, "SELECT key, kind, value FROM progress", select);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) == SQLITE_NULL) {
            notes.push_back(quoted(path) + ": dropped an entry without a key");
            continue;
        }
        std::string key = columnBytes(select.get(), 0);
        std::string why;
        if (std::optional<StoreValue> value = decode(select.get(), why)) {
            rows.emplace_back(std::move(key), std::move(*value));
        } else {
            notes.push_back(quoted(path) + ": dropped entry \"" + printable(key) + "\": " + why);
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Free pages kept inside the file: a checkpoint that needs more pages takes them instead of
// growing the file, which a full disk refuses; the log keeps the room it took to make them.
constexpr long kReservePages = 16;

long number(sqlite3* db, const char* sql) {
    std::string text;
    return firstText(db, sql, text) == SQLITE_OK ? std::atol(text.c_str()) : -1;
}

// At the start of a run: folds the log into the file, so that every page the progress needs is
// in the file before play fills the disk, then tops the reserve up where it has run low, taking
// at most a quarter of the free space (it is there for the progress, not instead of it).
// Failing costs nothing but the reserve.
void settle(sqlite3* db, const fs::path& path) {
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) return;
    const long have = number(db, "PRAGMA freelist_count"), page = number(db, "PRAGMA page_size");
    if (have < 0 || page <= 0 || have >= kReservePages / 2) return;
    struct statvfs disk {};
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::statvfs(folder.c_str(), &disk) != 0) return;
    // Each page costs one in the log and one in the file.
    const long long spare = static_cast<long long>(disk.f_bavail) * static_cast<long long>(disk.f_frsize) / (4 * 2 * page);
    const long long pages = std::min<long long>(kReservePages, have + spare);
    if (pages <= have) return;
    // Written in one transaction and freed in the next, so that the checkpoint writes the pages
    // into the file (a page freed where it was made would not be written at all).
    const std::string fill = "BEGIN IMMEDIATE; DROP TABLE IF EXISTS reserve; CREATE TABLE reserve(x);"
                             "INSERT INTO reserve VALUES(zeroblob(" + std::to_string(pages * (page - 8)) + ")); COMMIT;";
    if (sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    sqlite3_exec(db, "DROP TABLE reserve", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace

struct StoreDatabase::Connection {
    std::unique_ptr<sqlite3, CloseDb> db;
    // Declared after db: statements are finalized before it closes.
    Statement begin, commit, rollback, upsert, wipe;
};

StoreDatabase::StoreDatabase(Token) : connection_(std::make_unique<Connection>()) {}
StoreDatabase::~StoreDatabase() = default;

StoreDatabase::Attempt StoreDatabase::tryAttach(const fs::path& path, Companions& before) {
    using Outcome = Attempt::Outcome;
    Attempt a;
    auto give = [&a](Outcome outcome, std::string reason) {
        a.outcome = outcome;
        a.reason = std::move(reason);
        a.database.reset();
        a.rows.clear();
        a.notes.clear();
        return std::move(a);
    };
    // Only damaged contents are moved aside; any other trouble (permissions, locks, a full disk)
    // leaves the file alone, because it may still hold the player's progress.
    auto trouble = [&give](int rc, const std::string& message) {
        const int primary = rc & 0xff;
        const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        return give(damaged ? Outcome::Damaged : Outcome::Unavailable, message);
    };

    for (std::size_t i = 0; i < std::size(kCompanions); ++i) before[i] = present(withSuffix(path, kCompanions[i]));
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return give(Outcome::Unavailable, "it is not a regular file");
        // SQLite would take an empty file for an empty database.
        if (fs::file_size(path, ec) == 0 && !ec) return give(Outcome::Damaged, "the file is empty");
    } else if (status.type() == fs::file_type::not_found && present(withSuffix(path, "-wal"))) {
        // SQLite deletes a log whose database is missing, and it may be the only copy left.
        return give(Outcome::Damaged, "its write-ahead log is there but the database file is missing");
    }

    a.database = std::make_unique<StoreDatabase>(Token{});
    Connection& c = *a.database->connection_;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(utf8(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) return give(Outcome::Unavailable, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    // Until the file has passed its check, closing must not fold its log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    if (sqlite3_db_readonly(db, "main") == 1) return give(Outcome::Unavailable, "the file is read-only");

    std::string verdict;
    rc = firstText(db, "PRAGMA integrity_check", verdict);
    if (rc != SQLITE_OK) return trouble(rc, sqlite3_errmsg(db));
    if (verdict != "ok") return give(Outcome::Damaged, "integrity check: " + printable(verdict));

    rc = readRows(db, path, a.rows, a.notes);
    if ((rc & 0xff) == SQLITE_ERROR) {
        return give(Outcome::Damaged, std::string("its progress table has another layout (") +
                                          sqlite3_errmsg(db) + ")");
    }
    if (rc != SQLITE_OK) return trouble(rc, sqlite3_errmsg(db));

    // FULL: with WAL, NORMAL keeps every commit across a crash of the game but may lose the last
    // ones to a power cut. FULL adds one log sync per commit, which the writer thread pays, not
    // the frame.
    // Checkpoints only run from checkpoint(): the automatic one would hold up the commits
    // queued behind it.
    // A new file gets its table before its log: written straight into the file, it needs no room
    // for a log and a checkpoint besides, which a nearly full disk may not have.
    rc = sqlite3_exec(db,
                      "PRAGMA synchronous = FULL;"
                      "PRAGMA wal_autocheckpoint = 0;"
                      "CREATE TABLE IF NOT EXISTS progress("
                      "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return trouble(rc, sqlite3_errmsg(db));
    std::string mode;
    rc = firstText(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return trouble(rc, sqlite3_errmsg(db));
    if (mode != "wal") return give(Outcome::Unavailable, "it cannot keep a write-ahead log beside it");
    settle(db, path);

    const std::pair<Statement*, const char*> statements[] = {
        {&c.begin, "BEGIN IMMEDIATE"},
        {&c.commit, "COMMIT"},
        {&c.rollback, "ROLLBACK"},
        {&c.upsert, "INSERT OR REPLACE INTO progress(key, kind, value) VALUES (?1, ?2, ?3)"},
        {&c.wipe, "DELETE FROM progress"},
    };
    for (const auto& [statement, sql] : statements) {
        rc = prepare(db, sql, *statement);
        if (rc != SQLITE_OK) return trouble(rc, sqlite3_errmsg(db));
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    a.outcome = Outcome::Ready;
    return a;
}

fs::path StoreDatabase::freeName(const fs::path& path, const std::string& tag) {
    for (int n = 1;; ++n) {
        const fs::path target = withSuffix(path, "." + tag + "-" + std::to_string(n));
        bool taken = present(target);
        for (const char* companion : kCompanions) taken = taken || present(withSuffix(target, companion));
        if (!taken) return target;
    }
}

StoreDatabase::Attempt StoreDatabase::attach(const fs::path& path) {
    Companions before{};
    Attempt a = tryAttach(path, before);
    if (a.outcome != Attempt::Outcome::Damaged) return a;

    const fs::path target = freeName(path, "broken");
    std::vector<std::string> moved;
    std::error_code ec;
    if (present(path)) {
        fs::rename(path, target, ec);
        if (ec) {
            a.outcome = Attempt::Outcome::Unavailable;
            a.reason += "; it could not be moved aside: " + ec.message();
            return a;
        }
        moved.push_back(quoted(target));
    }
    for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        const fs::path from = withSuffix(path, kCompanions[i]);
        if (!present(from)) continue;
        // Companions that the failed look created hold nothing of the player's.
        if (!before[i]) {
            fs::remove(from, ec);
            continue;
        }
        const fs::path to = withSuffix(target, kCompanions[i]);
        fs::rename(from, to, ec);
        if (!ec) moved.push_back(quoted(to));
    }
    std::string list;
    for (const std::string& m : moved) list += (list.empty() ? "" : ", ") + m;
    say(quoted(path) + " could not be used (" + a.reason + "); moved it to " + list + " and started a fresh store");

    Attempt fresh = tryAttach(path, before);
    // A second damaged file in a row means something keeps breaking it; stop moving files.
    if (fresh.outcome == Attempt::Outcome::Damaged) fresh.outcome = Attempt::Outcome::Unavailable;
    return fresh;
}

// A file that cannot be written may still be read: play on from the progress it holds.
void StoreDatabase::lookReadOnly(const fs::path& path, Attempt& a) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    auto read = [&path, &a](const std::string& name, int flags, bool exclusive) {
        sqlite3* raw = nullptr;
        // Exclusive locking keeps the log's index in memory, so a log can be read even where
        // the shared-memory file cannot be made; it needs a writable handle, which query_only
        // and no checkpoint on close keep from writing anything.
        int rc = sqlite3_open_v2(name.c_str(), &raw, (exclusive ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | flags, nullptr);
        const std::unique_ptr<sqlite3, CloseDb> db(raw);
        a.rows.clear();
        a.notes.clear();
        if (rc == SQLITE_OK && exclusive) {
            rc = sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "PRAGMA query_only=1; PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK && readRows(raw, path, a.rows, a.notes) == SQLITE_OK) return true;
        a.rows.clear();
        a.notes.clear();
        return false;
    };
    if (read(utf8(path), 0, false)) return;
    if (read(utf8(path), 0, true)) return;
    // In a read-only directory (or on a full disk) SQLite cannot make the shared-memory file a
    // log reader needs; with no log beside it, or an empty one that a failed open left, the
    // file alone is the whole store and can be read as it stands.
    const fs::path wal = withSuffix(path, "-wal");
    if (present(wal) && fs::file_size(wal, ec) > 0 && !ec) return;
    std::string uri = "file:";
    for (const char c : utf8(fs::absolute(path, ec))) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    read(uri + "?immutable=1", SQLITE_OPEN_URI, false);
}

bool StoreDatabase::write(const StoreBatch& batch, std::string& reason, bool& diskFull) {
    Connection& c = *connection_;
    sqlite3* db = c.db.get();
    int rc = run(c.begin.get());
    if (rc == SQLITE_OK && batch.wipe) rc = run(c.wipe.get());
    for (auto entry = batch.writes.begin(); rc == SQLITE_OK && entry != batch.writes.end(); ++entry) {
        const std::string& key = entry->first;
        sqlite3_stmt* s = c.upsert.get();
        // The bound buffers outlive the step; run() resets before they can change.
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* i = std::get_if<int>(&entry->second)) {
            sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&entry->second)) {
            sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const std::string& text = std::get<std::string>(entry->second);
            sqlite3_bind_text(s, 2, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        rc = run(s);
    }
    if (rc == SQLITE_OK) rc = run(c.commit.get());
    if (rc == SQLITE_OK) return true;
    reason = sqlite3_errmsg(db);
    // A file-size limit or a quota may show as a write that failed rather than a full disk.
    diskFull = (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_WRITE;
    if (!sqlite3_get_autocommit(db)) run(c.rollback.get());
    return false;
}

bool StoreDatabase::reclaim() {
    // RESTART, not TRUNCATE: the next commit overwrites the log's frames from the start, in space
    // the file already has.
    return sqlite3_wal_checkpoint_v2(connection_->db.get(), nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK;
}

void StoreDatabase::abandon() {
    sqlite3_db_config(connection_->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
}

bool StoreDatabase::checkpoint(std::string& reason) {
    sqlite3* db = connection_->db.get();
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK) return true;
    reason = sqlite3_errmsg(db);
    return false;
}

}  // namespace engine
