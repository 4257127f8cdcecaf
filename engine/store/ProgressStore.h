#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "engine/store/StoreBatch.h"
#include "engine/store/StoreSync.h"
#include "engine/store/StoreWriter.h"
#include "engine/core/Service.h"

namespace engine {

// Everything the game keeps between runs: integer, float and text entries by key, read from an
// in-memory copy and written to one SQLite table (WAL) by a writer thread of the store's own.
//
// Durability: a flush hands its changes over and returns at once; the writer commits them in
// order, each commit synced to disk (synchronous=FULL) before it counts in flushCount(). A crash
// or a power cut keeps every counted flush and loses at most the ones still on their way, a few
// frames' worth while the disk keeps up; the file is never left half-written. Where the file system
// is memory (a browser page), a commit counts only once the copy that carries it into lasting
// storage has finished; copies follow commits, one at a time.
class ProgressStore : public Service {
    struct Token {  // keeps construction to the factories below
        explicit Token() = default;
    };

public:
    // Opens or creates the store file. A file that cannot be opened as a database or fails
    // SQLite's integrity check is moved aside (renamed to PATH.broken-N with the first free N,
    // never overwritten) with one clear line on stderr naming the file and the reason, and a fresh
    // store is started at PATH. If even that fails (read-only directory, path is a directory...),
    // the store plays on from memory only, says so once on stderr, and keeps trying at each flush.
    // While another copy of the game holds the file, the store neither reads nor writes it and
    // refusal() says why; the game then does not start. SYNC makes commits last where SQLite's
    // alone do not.
    static std::unique_ptr<ProgressStore> open(const std::filesystem::path& path,
                                               std::unique_ptr<StoreSync> sync = StoreSync::forThisPlatform());
    // A store that lives in memory only (tests, or when no path is wanted); its flush always
    // succeeds and writes nothing.
    static std::unique_ptr<ProgressStore> inMemory();
    // Flushes, waits for the writer to save everything, and checkpoints.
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
    // The wipe: every entry goes, on disk with the next flush.
    void deleteAll();

    // Hands every change since the last flush to the writer (nothing when there is no change)
    // and returns without waiting for the disk; with nothing new, changes that could not be
    // saved are tried again. A failure is said once per run of failures on stderr and its
    // changes are kept for the next try. False while saving fails, as last reported.
    bool flush();
    // Waits until the writer has tried everything handed to it; true when all of it is saved.
    // For tests and tools: the game's frame never waits.
    bool waitIdle();
    // Waits for the writer, then moves the write-ahead log into the database file; for scene
    // loads and exit, never per frame.
    void checkpoint();
    // Flushes and syncs at once, without waiting: the program may be stopped without notice soon
    // (a page hidden or left).
    void leave();
    // Flushes that wrote something and are durably committed, as the writer last reported.
    std::uint64_t flushCount() const { return report_.saved; }
    // An entry as the file holds it after the commit that flushCount() counts.
    int savedInt(const std::string& key, int fallback = 0) const;
    // False while playing from memory only.
    bool persistent() const { return report_.connected; }
    const std::filesystem::path& path() const { return path_; }
    // One line for the player when another copy of the game holds the file; empty otherwise.
    const std::string& refusal() const { return refusal_; }

    using Value = StoreValue;
    // Every entry as it reads now, for dumps and tools.
    const std::map<std::string, Value>& entries() const { return entries_; }

private:
    void set(const std::string& key, Value value);
    void mergeRows();  // what a file opened during play held, from the latest report
    void handOverUnsent();

    std::filesystem::path path_;
    bool wantsFile_ = false;
    bool keepOff_ = false;  // the file holds progress this run could not read: never write it
    std::string refusal_;
    StoreEntries entries_;
    std::set<std::string> dirty_;  // keys written since the last flush
    bool wiped_ = false;           // a wipe waits for the next flush
    std::uint64_t handedOver_ = 0; // flushes handed to the writer
    std::uint64_t lastWipe_ = 0;   // the flush that carried the latest wipe
    StoreBatch unsent_;            // flushed while the writer held its queue: goes with the next flush
    std::unique_ptr<StoreWriter> writer_;
    StoreWriter::Report report_;
};

}  // namespace engine
