#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

// Which file a path names, and what state it was left in: a file put in its place, or rewritten
// in place by another program, reads as a different identity.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modified = 0;  // modified: nanoseconds

    // None when nothing is there.
    static std::optional<FileIdentity> of(const std::filesystem::path& p);
    bool sameFile(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
    bool operator==(const FileIdentity&) const = default;
};

}  // namespace engine
