#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace engine {

// Everything the game keeps between runs: integer, float and text entries by key, read from an
// in-memory copy and written to one SQLite table (WAL) when flushed.
class ProgressStore {
    struct Token {  // keeps construction to the factories below
        explicit Token() = default;
    };

public:
    // Opens or creates the store file. A file that cannot be opened as a database or fails
    // SQLite's integrity check is moved aside (renamed to PATH.broken-N with the first free N,
    // never overwritten) with one clear line on stderr naming the file and the reason, and a fresh
    // store is started at PATH. If even that fails (read-only directory, path is a directory...),
    // the store plays on from memory only, says so once on stderr, and keeps trying at each flush.
    static std::unique_ptr<ProgressStore> open(const std::filesystem::path& path);
    // A store that lives in memory only (tests, or when no path is wanted); its flush always
    // succeeds and writes nothing.
    static std::unique_ptr<ProgressStore> inMemory();
    // Flushes and checkpoints.
    ~ProgressStore();

    ProgressStore(Token, std::filesystem::path path, bool wantsFile);
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Reads come from the in-memory copy. A key holds one kind at a time; a key that is absent or
    // holds another kind reads as the fallback.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    // Replaces the entry (and its kind) in memory at once, visible to every later read.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    // True when the key is present as any kind.
    bool hasKey(const std::string& key) const;
    // The wipe: every entry goes, on disk at the next flush.
    void deleteAll();

    // Writes every change since the last successful flush in one transaction (nothing when there
    // is no change). On failure says so once per run of failures on stderr, keeps the changes
    // and returns false; the next successful flush writes everything.
    bool flush();
    // Moves the write-ahead log into the database file; for scene loads and exit, never per frame.
    void checkpoint();
    // Successful flushes that wrote something.
    std::uint64_t flushCount() const { return flushCount_; }
    // False while playing from memory only.
    bool persistent() const { return connection_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    using Value = std::variant<int, float, std::string>;
    // Every entry as it reads now, for dumps and tools.
    const std::map<std::string, Value>& entries() const { return entries_; }

private:
    struct Connection;  // the open database and its prepared statements
    struct Attempt;     // the outcome of one try at opening the file

    void set(const std::string& key, Value value);
    Attempt tryAttach() const;
    Attempt attach() const;  // moves a damaged file aside and tries again
    void lookReadOnly(Attempt& attempt) const;
    bool attachLater();
    bool writePending(std::string& reason);
    void reportFailure(const std::string& line);

    std::filesystem::path path_;
    bool wantsFile_ = false;
    std::unique_ptr<Connection> connection_;
    std::map<std::string, Value> entries_;
    std::set<std::string> dirty_;  // keys written since the last successful flush
    bool wiped_ = false;           // a wipe is waiting for the next successful flush
    bool failing_ = false;         // a failure has been reported and nothing has succeeded since
    bool checkpointFailing_ = false;
    bool keepOff_ = false;         // the file holds progress this run could not read: never write it
    std::uint64_t flushCount_ = 0;
};

}  // namespace engine
