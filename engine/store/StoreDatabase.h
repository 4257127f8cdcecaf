#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/StoreBatch.h"

namespace engine {

// The store's SQLite file: opening it (a damaged one is moved aside first), reading what it
// holds, and writing batches to it. One thread at a time uses an open database.
class StoreDatabase {
    struct Token {  // keeps construction to attach()
        explicit Token() = default;
    };

public:
    struct Attempt {
        enum class Outcome { Ready, Damaged, Unavailable };
        Outcome outcome = Outcome::Unavailable;
        std::string reason;
        std::unique_ptr<StoreDatabase> database;
        std::vector<std::pair<std::string, StoreValue>> rows;  // what the file held, when it could be read
        std::vector<std::string> notes;                        // rows that had to be dropped
    };

    // Opens or creates the file at PATH. A file that cannot be opened as a database or fails
    // SQLite's integrity check is renamed to PATH.broken-N with the first free N, with one line
    // on stderr, and a fresh store is started at PATH.
    static Attempt attach(const std::filesystem::path& path);
    // After a failed attach: reads what a file that cannot be written still holds into ATTEMPT.
    static void lookReadOnly(const std::filesystem::path& path, Attempt& attempt);

    explicit StoreDatabase(Token);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // One transaction, committed with synchronous=FULL; on failure rolls back and gives SQLite's
    // reason, and whether the disk was full.
    bool write(const StoreBatch& batch, std::string& reason, bool& diskFull);
    // After a write found the disk full: folds the whole log into the file (into its reserve of
    // free pages where it must grow) and starts the log over, so that the next commit reuses the
    // space the log already holds.
    bool reclaim();
    // Closing will leave the log where it is: it belongs to a file that is no longer at the path.
    void abandon();
    // PATH.TAG-N with the first N that is free for the file and its companions.
    static std::filesystem::path freeName(const std::filesystem::path& path, const std::string& tag);
    // A passive checkpoint: moves the write-ahead log into the database file.
    bool checkpoint(std::string& reason);

private:
    struct Connection;
    // The file's companions that were there before SQLite looked: "-wal", "-shm", "-journal".
    using Companions = std::array<bool, 3>;
    static Attempt tryAttach(const std::filesystem::path& path, Companions& before);

    std::unique_ptr<Connection> connection_;
};

}  // namespace engine
