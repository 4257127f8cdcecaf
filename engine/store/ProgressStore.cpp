#include "engine/store/ProgressStore.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// The file's companions: SQLite finds them by name, so they travel with it when it is moved.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

void say(const std::string& line) { std::cerr << "progress store: " << line << '\n'; }

// Keys, paths and SQLite's reports come from outside; each message stays on one line.
std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "; ";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string quoted(const fs::path& p) { return "\"" + printable(p.string()) + "\""; }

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
std::optional<Value> decode(sqlite3_stmt* s, std::string& why) {
    const std::string kind = columnBytes(s, 1);
    const int type = sqlite3_column_type(s, 2);
    if (kind == "int") {
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX) return Value{static_cast<int>(v)};
            why = "integer out of range";
            return std::nullopt;
        }
        if (type == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(s, 2);
            if (d >= INT_MIN && d <= INT_MAX && d == std::trunc(d)) return Value{static_cast<int>(d)};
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
            return Value{static_cast<float>(d)};
        }
        // SQLite stores a NaN as NULL.
        if (type == SQLITE_NULL) return Value{std::numeric_limits<float>::quiet_NaN()};
    } else if (kind == "text") {
        if (type != SQLITE_NULL) return Value{columnBytes(s, 2)};
    } else {
        why = "unknown kind \"" + printable(kind) + "\"";
        return std::nullopt;
    }
    why = "kind " + kind + " but the value is " + typeName(type);
    return std::nullopt;
}

// Loads every entry of the progress table (none when there is no table yet).
int readRows(sqlite3* db, const fs::path& path, std::vector<std::pair<std::string, Value>>& rows,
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
        if (std::optional<Value> value = decode(select.get(), why)) {
            rows.emplace_back(std::move(key), std::move(*value));
        } else {
            notes.push_back(quoted(path) + ": dropped entry \"" + printable(key) + "\": " + why);
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

struct ProgressStore::Connection {
    std::unique_ptr<sqlite3, CloseDb> db;
    // Declared after db: statements are finalized before it closes.
    Statement begin, commit, rollback, upsert, wipe;
};

struct ProgressStore::Attempt {
    enum class Outcome { Ready, Damaged, Unavailable };
    Outcome outcome = Outcome::Unavailable;
    std::string reason;
    std::unique_ptr<Connection> connection;
    std::vector<std::pair<std::string, Value>> rows;  // what the file held, when it could be read
    std::vector<std::string> notes;                   // rows that had to be dropped
    std::array<bool, std::size(kCompanions)> companionsBefore{};  // present before SQLite looked
};

ProgressStore::ProgressStore(Token, std::filesystem::path path, bool wantsFile)
    : path_(std::move(path)), wantsFile_(wantsFile) {}

std::unique_ptr<ProgressStore> ProgressStore::open(const std::filesystem::path& path) {
    auto store = std::make_unique<ProgressStore>(Token{}, path, true);
    Attempt a = store->attach();
    if (a.outcome != Attempt::Outcome::Ready) store->lookReadOnly(a);
    std::error_code ec;
    if (a.outcome != Attempt::Outcome::Ready && a.rows.empty() && fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0) {
        // Progress that could not even be read must not be overwritten by a run that started
        // from nothing: this run plays from memory and never writes to the file.
        store->keepOff_ = true;
        say("cannot read " + quoted(path) + " (" + a.reason + "); this run will not save, so the progress in it stays as it is");
        return store;
    }
    for (const std::string& note : a.notes) say(note);
    for (auto& [key, value] : a.rows) store->entries_.insert_or_assign(std::move(key), std::move(value));
    if (a.outcome == Attempt::Outcome::Ready) {
        store->connection_ = std::move(a.connection);
    } else {
        store->reportFailure("cannot save to " + quoted(path) + " (" + a.reason +
                             "); playing on from memory and trying again at each save");
    }
    return store;
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory() {
    return std::make_unique<ProgressStore>(Token{}, std::filesystem::path{}, false);
}

ProgressStore::~ProgressStore() {
    if (!flush()) say("closing with changes that could not be saved to " + quoted(path_));
    checkpoint();
}

int ProgressStore::getInt(const std::string& key, int fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float ProgressStore::getFloat(const std::string& key, float fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string ProgressStore::getString(const std::string& key, const std::string& fallback) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

void ProgressStore::setInt(const std::string& key, int value) { set(key, Value{value}); }
void ProgressStore::setFloat(const std::string& key, float value) { set(key, Value{value}); }
void ProgressStore::setString(const std::string& key, const std::string& value) { set(key, Value{value}); }

bool ProgressStore::hasKey(const std::string& key) const { return entries_.count(key) != 0; }

void ProgressStore::set(const std::string& key, Value value) {
    // Behaviours rewrite the same value every frame; that is not a change worth a transaction.
    const auto it = entries_.find(key);
    if (it != entries_.end() && sameValue(it->second, value)) return;
    entries_.insert_or_assign(key, std::move(value));
    if (wantsFile_) dirty_.insert(key);
}

void ProgressStore::deleteAll() {
    entries_.clear();
    dirty_.clear();
    wiped_ = wantsFile_;
}

ProgressStore::Attempt ProgressStore::tryAttach() const {
    using Outcome = Attempt::Outcome;
    Attempt a;
    auto give = [&a](Outcome outcome, std::string reason) {
        a.outcome = outcome;
        a.reason = std::move(reason);
        a.connection.reset();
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

    for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        a.companionsBefore[i] = present(withSuffix(path_, kCompanions[i]));
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return give(Outcome::Unavailable, "it is not a regular file");
        // SQLite would take an empty file for an empty database.
        if (fs::file_size(path_, ec) == 0 && !ec) return give(Outcome::Damaged, "the file is empty");
    } else if (status.type() == fs::file_type::not_found && present(withSuffix(path_, "-wal"))) {
        // SQLite deletes a log whose database is missing, and it may be the only copy left.
        return give(Outcome::Damaged, "its write-ahead log is there but the database file is missing");
    }

    a.connection = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(utf8(path_).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    a.connection->db.reset(raw);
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

    rc = readRows(db, path_, a.rows, a.notes);
    if ((rc & 0xff) == SQLITE_ERROR) {
        return give(Outcome::Damaged, std::string("its progress table has another layout (") +
                                          sqlite3_errmsg(db) + ")");
    }
    if (rc != SQLITE_OK) return trouble(rc, sqlite3_errmsg(db));

    std::string mode;
    rc = firstText(db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return trouble(rc, sqlite3_errmsg(db));
    if (mode != "wal") return give(Outcome::Unavailable, "it cannot keep a write-ahead log beside it");
    // FULL: with WAL, NORMAL keeps every commit across a crash of the game but may lose the last
    // ones to a power cut. FULL adds one log sync per flush, about 0.15 ms against 0.01 ms, which
    // a flush at the end of a frame can afford.
    // Checkpoints only run from checkpoint(): the automatic one can stall a frame's commit.
    rc = sqlite3_exec(db,
                      "PRAGMA synchronous = FULL;"
                      "PRAGMA wal_autocheckpoint = 0;"
                      "CREATE TABLE IF NOT EXISTS progress("
                      "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return trouble(rc, sqlite3_errmsg(db));

    Connection& c = *a.connection;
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

ProgressStore::Attempt ProgressStore::attach() const {
    Attempt a = tryAttach();
    if (a.outcome != Attempt::Outcome::Damaged) return a;

    // Never overwrite an earlier broken copy: find an N free for the file and its companions.
    fs::path target;
    for (int n = 1;; ++n) {
        target = withSuffix(path_, ".broken-" + std::to_string(n));
        bool taken = present(target);
        for (const char* companion : kCompanions) taken = taken || present(withSuffix(target, companion));
        if (!taken) break;
    }
    std::vector<std::string> moved;
    std::error_code ec;
    if (present(path_)) {
        fs::rename(path_, target, ec);
        if (ec) {
            a.outcome = Attempt::Outcome::Unavailable;
            a.reason += "; it could not be moved aside: " + ec.message();
            return a;
        }
        moved.push_back(quoted(target));
    }
    for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
        const fs::path from = withSuffix(path_, kCompanions[i]);
        if (!present(from)) continue;
        // Companions that the failed look created hold nothing of the player's.
        if (!a.companionsBefore[i]) {
            fs::remove(from, ec);
            continue;
        }
        const fs::path to = withSuffix(target, kCompanions[i]);
        fs::rename(from, to, ec);
        if (!ec) moved.push_back(quoted(to));
    }
    std::string list;
    for (const std::string& m : moved) list += (list.empty() ? "" : ", ") + m;
    say(quoted(path_) + " could not be used (" + a.reason + "); moved it to " + list +
        " and started a fresh store");

    Attempt fresh = tryAttach();
    // A second damaged file in a row means something keeps breaking it; stop moving files.
    if (fresh.outcome == Attempt::Outcome::Damaged) fresh.outcome = Attempt::Outcome::Unavailable;
    return fresh;
}

// A file that cannot be written may still be read: play on from the progress it holds.
void ProgressStore::lookReadOnly(Attempt& a) const {
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec)) return;
    auto read = [this, &a](const std::string& name, int flags, bool exclusive) {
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
        if (rc == SQLITE_OK && readRows(raw, path_, a.rows, a.notes) == SQLITE_OK) return true;
        a.rows.clear();
        a.notes.clear();
        return false;
    };
    if (read(utf8(path_), 0, false)) return;
    if (read(utf8(path_), 0, true)) return;
    // In a read-only directory (or on a full disk) SQLite cannot make the shared-memory file a
    // log reader needs; with no log beside it, or an empty one that a failed open left, the
    // file alone is the whole store and can be read as it stands.
    const fs::path wal = withSuffix(path_, "-wal");
    if (present(wal) && fs::file_size(wal, ec) > 0 && !ec) return;
    std::string uri = "file:";
    for (const char c : utf8(fs::absolute(path_, ec))) {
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

bool ProgressStore::attachLater() {
    if (keepOff_) return false;
    Attempt a = attach();
    if (a.outcome != Attempt::Outcome::Ready) {
        reportFailure("cannot save to " + quoted(path_) + " (" + a.reason + "); playing on from memory");
        return false;
    }
    for (const std::string& note : a.notes) say(note);
    connection_ = std::move(a.connection);
    for (const auto& entry : entries_) dirty_.insert(entry.first);
    // The file may hold entries this run never saw; they stay unless the player wiped since.
    if (!wiped_) {
        for (auto& [key, value] : a.rows) entries_.try_emplace(std::move(key), std::move(value));
    }
    return true;
}

bool ProgressStore::writePending(std::string& reason) {
    Connection& c = *connection_;
    sqlite3* db = c.db.get();
    int rc = run(c.begin.get());
    if (rc == SQLITE_OK && wiped_) rc = run(c.wipe.get());
    for (auto key = dirty_.begin(); rc == SQLITE_OK && key != dirty_.end(); ++key) {
        const auto entry = entries_.find(*key);
        if (entry == entries_.end()) continue;
        sqlite3_stmt* s = c.upsert.get();
        // The bound buffers outlive the step; run() resets before they can change.
        sqlite3_bind_text64(s, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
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
    if (!sqlite3_get_autocommit(db)) run(c.rollback.get());
    return false;
}

bool ProgressStore::flush() {
    if (!wantsFile_) return true;
    if (connection_) {
        if (!wiped_ && dirty_.empty()) return true;
        std::error_code ec;
        if (fs::status(path_, ec).type() == fs::file_type::not_found) {
            // SQLite refuses to write to a file that has been removed; start a new one.
            say(quoted(path_) + " has disappeared; writing everything to a new one");
            connection_.reset();
        }
    }
    // Nothing waiting: no reason to reopen (and re-check) a file that could not be used.
    if (!connection_ && !wiped_ && dirty_.empty()) return true;
    if (!connection_ && !attachLater()) return false;
    if (wiped_ || !dirty_.empty()) {
        std::string reason;
        if (!writePending(reason)) {
            reportFailure("could not save to " + quoted(path_) + " (" + reason +
                          "); keeping the changes and trying again");
            return false;
        }
        dirty_.clear();
        wiped_ = false;
        ++flushCount_;
    }
    if (failing_) {
        say("saving to " + quoted(path_) + " again");
        failing_ = false;
    }
    return true;
}

void ProgressStore::checkpoint() {
    if (!connection_) return;
    sqlite3* db = connection_->db.get();
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK) {
        checkpointFailing_ = false;
        return;
    }
    if (!checkpointFailing_) say("could not checkpoint " + quoted(path_) + " (" + sqlite3_errmsg(db) + ")");
    checkpointFailing_ = true;
}

void ProgressStore::reportFailure(const std::string& line) {
    if (failing_) return;
    say(line);
    failing_ = true;
}

}  // namespace engine
