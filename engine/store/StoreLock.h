#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Keeps a second copy of the game off a store file while this one uses it: an exclusive lock on
// PATH.lock, held for the life of this object. A build that runs one copy by construction (the
// browser's single page) replaces StoreLock.cpp with a twin whose take() always succeeds.
class StoreLock {
    struct Token {  // keeps construction to take()
        explicit Token() = default;
    };

public:
    struct Attempt {
        enum class Outcome { Held, InUse, Unavailable };
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<StoreLock> lock;  // when Held
        std::string why;                  // when InUse: who holds it; when Unavailable: the system's reason
    };

    // Never waits: another holder is reported at once.
    static Attempt take(const std::filesystem::path& store);

    StoreLock(Token, std::filesystem::path file, int fd);
    // Removes the lock file, then lets go of it.
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    std::filesystem::path file_;
    int fd_;
};

}  // namespace engine
