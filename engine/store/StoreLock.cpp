#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The system's table of locks names the holder; the lock file stays empty, so that it takes no
// room on a disk that is nearly full.
std::string holderOf(int fd) {
    struct stat s {};
    std::string holder = "another copy of the game";
    if (::fstat(fd, &s) != 0) return holder;
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(s.st_dev), minor(s.st_dev),
                  static_cast<unsigned long long>(s.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, pid, file;
        fields >> number >> kind;
        if (kind == "->") fields >> kind;  // a waiter
        fields >> mode >> access >> pid >> file;
        if (kind == "FLOCK" && file == device) return holder + " (process " + pid + ")";
    }
    return holder;
}

}  // namespace

StoreLock::StoreLock(Token, fs::path file, int fd) : file_(std::move(file)), fd_(fd) {}

StoreLock::~StoreLock() {
    // Unlinked while still held: a copy that opened the old file finds it gone and tries again.
    ::unlink(file_.c_str());
    ::close(fd_);
}

StoreLock::Attempt StoreLock::take(const fs::path& store) {
    using Outcome = Attempt::Outcome;
    fs::path file = store;
    file += ".lock";
    Attempt a;
    // A holder leaving between the open and the lock unlinks the file; a few rounds outlast that.
    for (int round = 0; round < 100; ++round) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            a.why = std::strerror(errno);
            return a;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EWOULDBLOCK) {
                a.outcome = Outcome::InUse;
                a.why = holderOf(fd);
            } else {
                a.why = std::strerror(err);
            }
            ::close(fd);
            return a;
        }
        // A holder that was just leaving may have unlinked the file this lock is on.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            a.outcome = Outcome::Held;
            a.lock = std::make_unique<StoreLock>(Token{}, std::move(file), fd);
            return a;
        }
        ::close(fd);
    }
    a.why = "its lock file keeps being replaced";
    return a;
}

}  // namespace engine
