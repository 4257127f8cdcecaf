#pragma once
// The immutable flag of Linux's file systems, which holds a file read-only even for root: the
// checks' stand-in for a store that cannot be written. Other systems (the browser build under
// node) have no such flag.
#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

// Sets or clears the flag; the reason when that cannot be done.
inline std::optional<std::string> setImmutable([[maybe_unused]] const std::filesystem::path& p, [[maybe_unused]] bool on) {
#ifdef __linux__
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return std::string("cannot open the file: ") + std::strerror(errno);
    int flags = 0;
    std::optional<std::string> why;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        why = std::string("no file flags here: ") + std::strerror(errno);
    } else if (((flags & FS_IMMUTABLE_FL) != 0) != on) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            why = std::string(on ? "cannot set" : "cannot clear") + " the immutable flag: " + std::strerror(errno);
    }
    ::close(fd);
    return why;
#else
    return std::string("no immutable flag on this system");
#endif
}

}  // namespace testing_support
